// The dish fit's reading of the points, its figures and report and its picture's numbers; the
// paraboloid, and which points are far off, are physics/paraboloidfit's.
#include "calc/dishfit.h"

#include "calc/csvtable.h"
#include "calc/fieldnumber.h"
#include "physics/constants.h"
#include "physics/leastsquares.h"
#include "physics/paraboloidfit.h"
#include "physics/radio.h"
#include "runtime/conversions.h"
#include "runtime/exceptions.h"
#include "runtime/formatting.h"

#include <Eigen/Dense>

#include <algorithm>
#include <cmath>
#include <functional>

// Turns the points into one coordinate form, lets robustFit find the paraboloid and the points to
// keep, then derives the figures in the order they need each other: focus, deviations, RMS,
// diameter, rim depth, losses and, where the points lie off the axis, the offset dish. A diameter
// of 0 means it is taken from the points.
Outcome<DishFit> fitDish(PointKind kind, const std::vector<MeasuredPoint> &measured, double diameter)
{
    const bool surface = kind == PointKind::Surface;
    // Three points beyond the unknowns leave something over to judge the surface error by; with as
    // many points as unknowns the fit could pass through them all.
    const std::size_t parameters = surface ? 6 : 4;
    if (measured.size() < parameters + 3)
        return CheckMessage{
            surface ? "面の当てはめには 9 点以上が要ります（頂点、軸の傾き、焦点の 6 つと、面の誤差に 3 点）"
                    : "断面の当てはめには 7 点以上が要ります（頂点、軸の傾き、焦点の 4 つと、面の誤差に 3 点）"};
    // Same order and length as `measured`, so an index into one is an index into the other. A
    // profile's depth grows downwards and becomes a negative height with y at 0, which lets both
    // kinds be fitted as a bowl opening upwards.
    std::vector<Point3> all;
    for (const MeasuredPoint &p : measured)
        all.push_back(surface ? Point3{p.x, p.y, p.value} : Point3{p.x, 0, -p.value});

    DishFit fit;
    fit.kind = kind;
    fit.parameters = parameters;
    const RobustFit found = robustFit(all, surface, parameters);
    // Both refusals must come before the frame is used: the figures below divide by its curvature.
    if (found.why == NoParaboloid::OnALine)
        return CheckMessage{"点が一直線に並んでいるか、重なっていて、放物面が決まりません"};
    if (found.why == NoParaboloid::NotConcave)
        return CheckMessage{"当てはめた面がパラボラになりません（凸面か平面です）"};
    const Frame &frame = found.frame;
    const std::vector<std::size_t> &kept = found.kept;
    // Runs parallel to `kept`, not to all points: weights[k] belongs to point kept[k].
    const std::vector<double> &weights = found.weights;
    fit.excluded = found.excluded;
    fit.farButKept = found.farButKept;

    fit.curvature = frame.a;
    // From z = a·r² with a = 1/(4f): a focus of 1500 mm is a curvature of 1/6000 per mm.
    fit.focus = 1 / (4 * frame.a);
    {
        std::vector<Point3> points;
        for (const std::size_t i : kept)
            points.push_back(all[i]);
        const Residuals residuals{points, weights, surface};
        // The errors may be missing; fit.errors then stays empty and the report prints its figures
        // without the ± part.
        if (const std::optional<Eigen::VectorXd> errors
            = standardErrors(std::cref(residuals), residuals.values(), Residuals::parametersOf(frame, surface))) {
            // The curvature's error is last, at 5 for a surface and 3 for a profile, and the
            // vertex x first. A surface has two tilts, joined by hypot into one; a profile has
            // one, at 2. These places must follow the order of Residuals::parametersOf.
            const Eigen::VectorXd &e = *errors;
            // The focus 1/(4a) moves by σ_a/(4a²).
            fit.errors
                = surface ? DishFitErrors{e(5) / (4 * frame.a * frame.a), e(0), e(1), std::hypot(e(3), e(4)) / kDegree}
                          : DishFitErrors{e(3) / (4 * frame.a * frame.a), e(0), 0, e(2) / kDegree};
        }
    }
    fit.vertexX = frame.x0;
    fit.vertexY = frame.y0;
    // Turns a profile's height back into the depth the user typed.
    fit.vertexValue = surface ? frame.z0 : -frame.z0;
    // The local axis direction carried back through the tilts alone, with the vertex at the
    // origin, so that the result is a direction and not a place.
    const Point3 axis = fromLocal({0, 0, 0, frame.tiltX, frame.tiltY, 0}, {0, 0, 1});
    // Rounding can push the cosine just past 1, where acos would give NaN; the clamp prevents
    // that.
    fit.tiltDeg = std::acos(std::clamp(axis.z, -1.0, 1.0)) / kDegree;
    fit.tiltXDeg = std::atan2(axis.x, axis.z) / kDegree;
    fit.tiltYDeg = std::atan2(axis.y, axis.z) / kDegree;
    // A profile tilts in one plane, so its tilt keeps a sign; a surface's is the unsigned angle
    // between the axes.
    if (!surface)
        fit.tiltDeg = fit.tiltXDeg;

    double farthest = 0;
    // Excluded points get a local place and a deviation too: both lists are indexed like the
    // measured points, and the report shows how far off the excluded ones are.
    for (const Point3 &p : all) {
        fit.local.push_back(localPoint(frame, p, surface));
        fit.deviations.push_back(normalDeviation(frame.a, fit.local.back().r, fit.local.back().h));
    }
    double squares = 0;
    double weightSum = 0;
    double lowX = 1e300, highX = -1e300, lowY = 1e300, highY = -1e300;
    double meanX = 0, meanY = 0;
    // From here the figures rest on the kept points alone, so a stray reading widens neither the
    // RMS nor the diameter.
    for (std::size_t k = 0; k < kept.size(); ++k) {
        const std::size_t i = kept[k];
        squares += weights[k] * fit.deviations[i] * fit.deviations[i];
        weightSum += weights[k];
        farthest = std::max(farthest, std::abs(fit.local[i].r));
        const Point3 q = toLocal(frame, all[i]);
        lowX = std::min(lowX, q.x);
        highX = std::max(highX, q.x);
        lowY = std::min(lowY, q.y);
        highY = std::max(highY, q.y);
        meanX += weights[k] * q.x;
        meanY += weights[k] * q.y;
    }
    const double n = double(kept.size());
    // The weighted mean square is scaled by n/(n − parameters), because the fit has already used
    // that many degrees of freedom to make the deviations small. With 9 kept points and 6
    // parameters the factor is 3, and the RMS comes out 1.73 times the plain one. n has to stay
    // above the parameter count.
    fit.rms = std::sqrt(squares / weightSum * n / (n - double(parameters)));
    // Sought among the kept points, yet stored as an index into all of them. The first of equal
    // deviations stays.
    fit.largest = kept.front();
    for (const std::size_t i : kept) {
        if (std::abs(fit.deviations[i]) > std::abs(fit.deviations[fit.largest]))
            fit.largest = i;
    }
    // Without a given diameter, twice the kept point farthest from the axis: 1480 mm makes 2960
    // mm. The rim's depth below uses whichever was chosen.
    fit.diameter = diameter > 0 ? diameter : 2 * farthest;
    // A profile from the centre to the rim alone leaves the vertex and the focus loosely held.
    if (!surface) {
        std::size_t before = 0;
        std::size_t after = 0;
        for (const std::size_t i : kept)
            (fit.local[i].r < 0 ? before : after) += 1;
        // Fewer than two kept points on either side of the vertex count as one-sided; a point at
        // exactly 0 counts as after it.
        fit.oneSided = std::min(before, after) < 2;
    }
    // The paraboloid's height at the rim: a focus of 1500 mm and a diameter of 3000 mm give
    // 1500²/6000 = 375 mm.
    fit.rimDepth = fit.curvature * (fit.diameter / 2) * (fit.diameter / 2);
    fit.losses = ruzeLosses(fit.rms);
    fit.bestBand = highestBandUnder1Db(fit.losses);

    // Points that stand off the axis are an offset dish: its aperture across, square to the
    // offset, and its centre's distance from the axis.
    meanX /= weightSum;
    meanY /= weightSum;
    double offset = 0;
    double aperture = 0;
    if (surface) {
        // The weighted mean of the kept points, in the dish's own frame, stands for the centre of
        // the aperture.
        offset = std::hypot(meanX, meanY);
        // Across: square to the offset's direction.
        const double ux = offset > 0 ? -meanY / offset : 0;
        // With ux this is a unit vector at right angles to the offset. A zero offset has no
        // direction, so the y axis stands in and the division by zero is avoided.
        const double uy = offset > 0 ? meanX / offset : 1;
        double low = 1e300, high = -1e300;
        for (const std::size_t i : kept) {
            const Point3 q = toLocal(frame, all[i]);
            low = std::min(low, q.x * ux + q.y * uy);
            high = std::max(high, q.x * ux + q.y * uy);
        }
        aperture = high - low;
    } else {
        // A profile uses the middle of its extent, which uneven spacing of the points does not
        // shift as it would a mean.
        offset = std::abs((lowX + highX) / 2);
        aperture = highX - lowX;
    }
    // A small shift is still a centred dish; the offset has to pass a quarter of the aperture. A
    // profile from −200 to 1000 mm has an offset of 400 against a limit of 300 and counts, while
    // one from −1000 to 1000 has none.
    if (aperture > 0 && offset > aperture / 4) {
        OffsetOfFit off;
        off.apertureMm = aperture;
        off.offsetMm = offset;
        // The rim's plane slopes as the paraboloid does at the offset, by offset/(2f). An offset
        // and a focus of 600 mm give 26.57°; an aperture of 1000 mm is then 1118 mm high along the
        // tilted rim and 93.2 mm deep.
        const double angle = std::atan(offset / (2 * fit.focus));
        off.offsetAngleDeg = angle / kDegree;
        off.heightMm = aperture / std::cos(angle);
        off.depthMm = aperture * aperture * aperture / (16 * fit.focus * off.heightMm);
        fit.offset = off;
    }
    return fit;
}

std::vector<RuzeLoss> ruzeLosses(double rmsMm)
{
    std::vector<RuzeLoss> losses;
    for (const int mhz : kRuzeBands)
        losses.push_back({mhz, ruzeLossDb(rmsMm, mhz)});
    return losses;
}

std::optional<int> highestBandUnder1Db(const std::vector<RuzeLoss> &losses)
{
    std::optional<int> best;
    // The last entry below 1 dB wins, so the losses must come in rising frequency for it to be the
    // highest band. A loss of exactly 1 dB does not count.
    for (const RuzeLoss &loss : losses) {
        if (loss.lossDb < 1)
            best = loss.mhz;
    }
    return best;
}

std::optional<CheckMessage> readFitDiameter(const std::string &text, double &mm)
{
    // An empty text leaves 0, which fitDish reads as "take it from the points".
    mm = 0;
    if (text.empty())
        return std::nullopt;
    // A rim a tape measures, up to a 100 m dish: the ratios of the report stay numbers.
    return readNumberIn(text, 10, 1e5, true, "直径は mm で 10 から 100000 までの数を入れてください（空欄なら点から）",
                        mm);
}

namespace {

// A typed cell without the blanks around it.
std::string trimmed(const std::string &text)
{
    const std::size_t first = text.find_first_not_of(" \t\r\n");
    return first == std::string::npos ? std::string()
                                      : text.substr(first, text.find_last_not_of(" \t\r\n") + 1 - first);
}

} // namespace

Outcome<std::vector<MeasuredPoint>> readPointRows(PointKind kind, const std::vector<std::vector<PointCell>> &rows)
{
    const std::size_t columns = kind == PointKind::Surface ? 3 : 2;
    std::vector<MeasuredPoint> points;
    for (std::size_t row = 0; row < rows.size(); ++row) {
        double numbers[3] = {0, 0, 0};
        bool blank = true;
        bool readable = true;
        for (std::size_t column = 0; column < columns; ++column) {
            // A row shorter than the columns is filled up with empty cells.
            const PointCell cell = column < rows[row].size() ? rows[row][column] : PointCell{};
            const std::string text = trimmed(cell.text);
            // Goes by the text even where the cell carries a number, so a row without any text is
            // skipped.
            blank = blank && text.empty();
            // The cell's own number is preferred to its text, which is then not converted.
            if (cell.number) {
                numbers[column] = *cell.number;
                continue;
            }
            try {
                numbers[column] = StrToFloat(text);
            } catch (const Exception &) {
                readable = false;
            }
        }
        // Tested before readability, so an empty row is passed over whatever its conversion did.
        // Skipped rows still count in the number the message gives.
        if (blank)
            continue;
        if (!readable)
            return CheckMessage{std::to_string(row + 1) + " 行目の点が読めません"};
        points.push_back(kind == PointKind::Surface ? MeasuredPoint{numbers[0], numbers[1], numbers[2]}
                                                    : MeasuredPoint{numbers[0], 0, numbers[1]});
    }
    return points;
}

Outcome<PointTable> readPointsCsv(const std::string &text, const std::string &fileName)
{
    const Outcome<CsvTable> read = readCsv(text, fileName);
    if (const auto *message = std::get_if<CheckMessage>(&read))
        return *message;
    const CsvTable &table = std::get<CsvTable>(read);
    const CheckMessage noTable{fileName + " は x_mm,depth_mm か x_mm,y_mm,z_mm の表にしてください"};
    if (table.records.empty())
        return CheckMessage{fileName + " に点がありません"};

    // A first line of numbers is the first point, its columns in the order of the header left out.
    const CsvRecord &first = table.records.front();
    const bool numbers = std::all_of(first.fields.begin(), first.fields.end(), [](const std::string &field) {
        try {
            StrToFloat(field);
            return true;
        } catch (const Exception &) {
            return false;
        }
    });
    PointTable points;
    std::vector<std::size_t> at;
    std::vector<std::string> names;
    if (numbers) {
        if (first.fields.size() != 2 && first.fields.size() != 3)
            return noTable;
        points.kind = first.fields.size() == 3 ? PointKind::Surface : PointKind::Profile;
        names = points.kind == PointKind::Surface ? std::vector<std::string>{"x_mm", "y_mm", "z_mm"}
                                                  : std::vector<std::string>{"x_mm", "depth_mm"};
        at = points.kind == PointKind::Surface ? std::vector<std::size_t>{0, 1, 2} : std::vector<std::size_t>{0, 1};
    } else {
        // The order of the names asked for fixes the places tested below: 0 is x, 1 depth, 2 y and
        // 3 z.
        const Outcome<CsvColumns> found
            = findColumns(table, {"x_mm", "depth_mm", "y_mm", "z_mm"}, "x_mm,depth_mm か x_mm,y_mm,z_mm");
        if (const auto *message = std::get_if<CheckMessage>(&found))
            return *message;
        const std::vector<std::optional<std::size_t>> &column = std::get<CsvColumns>(found).at;
        // A header with depth together with y or z fits neither kind and is refused. Columns of
        // other names do no harm: no,x_mm,depth_mm gives the places 1 and 2.
        if (column[0] && column[1] && !column[2] && !column[3]) {
            points.kind = PointKind::Profile;
            names = {"x_mm", "depth_mm"};
            at = {*column[0], *column[1]};
        } else if (column[0] && column[2] && column[3] && !column[1]) {
            points.kind = PointKind::Surface;
            names = {"x_mm", "y_mm", "z_mm"};
            at = {*column[0], *column[2], *column[3]};
        } else {
            return noTable;
        }
    }
    // Tested before the numbers are converted; a header line is not counted as a point.
    if (table.records.size() - (numbers ? 0 : 1) > kMaxFitPoints)
        return CheckMessage{fileName + " の点は " + std::to_string(table.records.size() - (numbers ? 0 : 1))
                            + " 個です: 当てはめは " + std::to_string(kMaxFitPoints) + " 点までです"};
    for (std::size_t row = numbers ? 0 : 1; row < table.records.size(); ++row) {
        const CsvRecord &record = table.records[row];
        // A differing number of fields suggests a shifted column, so the line is refused even if
        // the wanted columns are there.
        if (record.fields.size() != first.fields.size())
            return CheckMessage{table.where(record.line) + "が読めません（列の数が違います）"};
        double value[3] = {0, 0, 0};
        for (std::size_t i = 0; i < at.size(); ++i) {
            const Outcome<double> number = csvNumber(table, record, at[i], names[i]);
            if (const auto *message = std::get_if<CheckMessage>(&number))
                return *message;
            value[i] = std::get<double>(number);
        }
        points.points.push_back(points.kind == PointKind::Surface ? MeasuredPoint{value[0], value[1], value[2]}
                                                                  : MeasuredPoint{value[0], 0, value[1]});
    }
    // Reached by a file that has a header and nothing under it.
    if (points.points.empty())
        return CheckMessage{fileName + " に点がありません"};
    return points;
}

// `points` must be the list that was given to fitDish, in the same order, because the fit refers
// to its points by index. The report numbers them from 1.
std::vector<std::string> dishFitLines(const DishFit &fit, const std::vector<MeasuredPoint> &points)
{
    const bool surface = fit.kind == PointKind::Surface;
    // Each fitted figure with its standard error, where the points give one.
    const auto sure = [&fit](double value, double DishFitErrors::*error) {
        return twoDecimals(value) + (fit.errors ? " ± " + twoDecimals((*fit.errors).*error) : std::string());
    };
    std::vector<std::string> lines{
        "Фокус " + sure(fit.focus, &DishFitErrors::focus) + " mm",
        "СКО " + twoDecimals(fit.rms) + " mm",
        surface ? "Вершина x " + sure(fit.vertexX, &DishFitErrors::vertexX) + " mm, y "
                      + sure(fit.vertexY, &DishFitErrors::vertexY) + " mm"
                : "Вершина x " + sure(fit.vertexX, &DishFitErrors::vertexX) + " mm",
        surface ? "Наклон оси " + sure(fit.tiltDeg, &DishFitErrors::tiltDeg) + " гр (к x " + twoDecimals(fit.tiltXDeg)
                      + ", к y " + twoDecimals(fit.tiltYDeg) + ")"
                : "Наклон оси " + sure(fit.tiltDeg, &DishFitErrors::tiltDeg) + " гр",
    };
    const MeasuredPoint &worst = points[fit.largest];
    lines.push_back("Наибольшее отклонение " + twoDecimals(fit.deviations[fit.largest]) + " mm (точка "
                    + std::to_string(fit.largest + 1) + ", x " + twoDecimals(worst.x) + " mm"
                    + (surface ? ", y " + twoDecimals(worst.y) + " mm)" : std::string(")")));
    if (!fit.excluded.empty()) {
        // Every point left out by its number, the first twenty with their deviations.
        std::string line = "Исключено точек " + std::to_string(fit.excluded.size()) + " (дальше 4 СКО):";
        for (std::size_t k = 0; k < fit.excluded.size() && k < 20; ++k) {
            const std::size_t i = fit.excluded[k];
            line.append(k ? ", " : " ")
                .append(std::to_string(i + 1))
                .append(" (")
                .append(twoDecimals(fit.deviations[i]));
            line.append(" mm)");
        }
        // With 23 points excluded, twenty are listed and the line ends with the remaining 3.
        if (fit.excluded.size() > 20)
            line.append(" и ещё ").append(std::to_string(fit.excluded.size() - 20));
        lines.push_back(line);
    }
    if (!fit.farButKept.empty())
        lines.push_back(std::to_string(fit.farButKept.size())
                        + " 点がほかの点から離れていますが、除くと当てはめに足りないので除いていません");
    lines.push_back("Диаметр " + twoDecimals(fit.diameter) + " mm, f/D " + fixedDecimals(fit.focus / fit.diameter, 3)
                    + ", глубина " + twoDecimals(fit.rimDepth) + " mm");
    // A dish measured in metres reads as one of a millimetre.
    if (fit.focus < 1 || fit.diameter < 50)
        lines.push_back(
            "焦点距離が 1 mm より短いか直径が 50 mm より小さく、座標は mm ではなく m で書かれているようです");
    if (fit.oneSided)
        lines.push_back(
            "点が頂点の片側だけにあり、焦点距離は確かではありません: 直径に沿って縁から縁まで測ってください");
    if (fit.offset) {
        const OffsetOfFit &off = *fit.offset;
        lines.push_back("Офсет: апертура " + fixedDecimals(off.apertureMm, 1) + " mm, смещение "
                        + fixedDecimals(off.offsetMm, 1) + " mm, угол офсета " + twoDecimals(off.offsetAngleDeg)
                        + " гр");
        lines.push_back("Обод: ширина " + fixedDecimals(off.apertureMm, 1) + " mm, высота "
                        + fixedDecimals(off.heightMm, 1) + " mm, глубина " + fixedDecimals(off.depthMm, 1) + " mm");
    }
    lines.push_back("Потери усиления (Рузе):");
    for (const RuzeLoss &loss : fit.losses)
        lines.push_back("  " + std::to_string(loss.mhz) + " MHz  " + twoDecimals(loss.lossDb) + " дБ");
    // Without a best band the text names 144 MHz, so it has to agree with the lowest entry of
    // kRuzeBands.
    lines.push_back(fit.bestBand ? "Годится до " + std::to_string(*fit.bestBand) + " MHz (потери < 1 дБ)"
                                 : "Потери не меньше 1 дБ уже на 144 MHz");
    return lines;
}
