// Least squares with Eigen's column-pivoting QR, which also tells a rank too low.
#include "calc/dishfit.h"

#include "calc/csvtable.h"
#include "physics/radio.h"
#include "runtime/conversions.h"
#include "runtime/exceptions.h"
#include "runtime/formatting.h"

#include <Eigen/Dense>

#include <algorithm>
#include <cmath>

namespace {

// The shortest distance from (r, h) to the curve h = a·r², signed outwards (above the
// curve, on its focus side, positive): the foot r' solves 2a²r'³ + (1 − 2ah)r' − r = 0.
double normalDeviation(double a, double r, double h)
{
    double foot = r;
    for (int i = 0; i < 60; ++i) {
        const double f = 2 * a * a * foot * foot * foot + (1 - 2 * a * h) * foot - r;
        const double slope = 6 * a * a * foot * foot + (1 - 2 * a * h);
        if (slope == 0)
            break;
        const double step = f / slope;
        foot -= step;
        if (std::abs(step) < 1e-12 * (1 + std::abs(foot)))
            break;
    }
    const double distance = std::hypot(r - foot, h - a * foot * foot);
    return h >= a * r * r ? distance : -distance;
}

} // namespace

Outcome<DishFit> fitDish(PointKind kind, const std::vector<MeasuredPoint> &points, double diameter)
{
    const bool surface = kind == PointKind::Surface;
    const Eigen::Index unknowns = surface ? 4 : 3;
    if (Eigen::Index(points.size()) < unknowns)
        return CheckMessage{surface ? "面の当てはめには 4 点以上が要ります" : "断面の当てはめには 3 点以上が要ります"};
    Eigen::MatrixXd design(Eigen::Index(points.size()), unknowns);
    Eigen::VectorXd values(Eigen::Index(points.size()));
    for (Eigen::Index i = 0; i < design.rows(); ++i) {
        const MeasuredPoint &p = points[std::size_t(i)];
        if (surface)
            design.row(i) << p.x * p.x + p.y * p.y, p.x, p.y, 1;
        else
            design.row(i) << p.x * p.x, p.x, 1;
        values(i) = p.value;
    }
    // Scaled columns, so that the rank test is fair to millimetres and square millimetres.
    const Eigen::VectorXd scale = design.colwise().norm().cwiseMax(1e-300).cwiseInverse();
    const Eigen::ColPivHouseholderQR<Eigen::MatrixXd> qr(design * scale.asDiagonal());
    if (qr.rank() < unknowns)
        return CheckMessage{"点が一直線に並んでいるか、重なっていて、放物面が決まりません"};
    const Eigen::VectorXd solution = scale.asDiagonal() * qr.solve(values);

    DishFit fit;
    fit.kind = kind;
    // A profile's depth falls away from the vertex: depth = −a·x² + 2a·x0·x + (c − a·x0²).
    fit.curvature = surface ? solution(0) : -solution(0);
    // A focal length past 250 km is a plane that rounding bent.
    if (!(fit.curvature > 1e-9) || !std::isfinite(fit.curvature))
        return CheckMessage{"当てはめた面がパラボラになりません（凸面か平面です）"};
    fit.focus = 1 / (4 * fit.curvature);
    if (surface) {
        fit.vertexX = -solution(1) / (2 * fit.curvature);
        fit.vertexY = -solution(2) / (2 * fit.curvature);
        fit.vertexValue = solution(3) - fit.curvature * (fit.vertexX * fit.vertexX + fit.vertexY * fit.vertexY);
    } else {
        fit.vertexX = solution(1) / (2 * fit.curvature);
        fit.vertexValue = solution(2) + fit.curvature * fit.vertexX * fit.vertexX;
    }

    double farthest = 0;
    double squares = 0;
    for (const MeasuredPoint &p : points) {
        const double r = surface ? std::hypot(p.x - fit.vertexX, p.y - fit.vertexY) : p.x - fit.vertexX;
        // The height above the vertex: a surface's z rises, a profile's depth falls.
        const double h = surface ? p.value - fit.vertexValue : fit.vertexValue - p.value;
        const double deviation = normalDeviation(fit.curvature, r, h);
        fit.deviations.push_back(deviation);
        squares += deviation * deviation;
        farthest = std::max(farthest, std::abs(r));
    }
    fit.rms = std::sqrt(squares / double(points.size()));
    fit.largest = std::size_t(std::max_element(fit.deviations.begin(), fit.deviations.end(),
                                               [](double a, double b) { return std::abs(a) < std::abs(b); })
                              - fit.deviations.begin());
    fit.diameter = diameter > 0 ? diameter : 2 * farthest;
    fit.rimDepth = fit.curvature * (fit.diameter / 2) * (fit.diameter / 2);
    fit.losses = ruzeLosses(fit.rms);
    fit.bestBand = highestBandUnder1Db(fit.losses);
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
    for (const RuzeLoss &loss : losses) {
        if (loss.lossDb < 1)
            best = loss.mhz;
    }
    return best;
}

std::optional<CheckMessage> readFitDiameter(const std::string &text, double &mm)
{
    mm = 0;
    if (text.empty())
        return std::nullopt;
    const std::optional<double> value = positiveFloat(text);
    if (!value)
        return CheckMessage{"直径は mm で正の数を入れてください"};
    mm = *value;
    return std::nullopt;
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
        const Outcome<CsvColumns> found
            = findColumns(table, {"x_mm", "depth_mm", "y_mm", "z_mm"}, "x_mm,depth_mm か x_mm,y_mm,z_mm");
        if (const auto *message = std::get_if<CheckMessage>(&found))
            return *message;
        const std::vector<std::optional<std::size_t>> &column = std::get<CsvColumns>(found).at;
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
    if (table.records.size() - (numbers ? 0 : 1) > kMaxFitPoints)
        return CheckMessage{fileName + " の点は " + std::to_string(table.records.size() - (numbers ? 0 : 1))
                            + " 個です: 当てはめは " + std::to_string(kMaxFitPoints) + " 点までです"};
    for (std::size_t row = numbers ? 0 : 1; row < table.records.size(); ++row) {
        const CsvRecord &record = table.records[row];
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
    if (points.points.empty())
        return CheckMessage{fileName + " に点がありません"};
    return points;
}

std::vector<std::string> dishFitLines(const DishFit &fit, const std::vector<MeasuredPoint> &points)
{
    std::vector<std::string> lines{
        "Фокус " + twoDecimals(fit.focus) + " mm",
        "СКО " + twoDecimals(fit.rms) + " mm",
        fit.kind == PointKind::Surface
            ? "Вершина x " + twoDecimals(fit.vertexX) + " mm, y " + twoDecimals(fit.vertexY) + " mm"
            : "Вершина x " + twoDecimals(fit.vertexX) + " mm",
    };
    const MeasuredPoint &worst = points[fit.largest];
    lines.push_back("Наибольшее отклонение " + twoDecimals(fit.deviations[fit.largest]) + " mm (точка "
                    + std::to_string(fit.largest + 1) + ", x " + twoDecimals(worst.x) + " mm"
                    + (fit.kind == PointKind::Surface ? ", y " + twoDecimals(worst.y) + " mm)" : std::string(")")));
    lines.push_back("Диаметр " + twoDecimals(fit.diameter) + " mm, f/D " + fixedDecimals(fit.focus / fit.diameter, 3)
                    + ", глубина " + twoDecimals(fit.rimDepth) + " mm");
    lines.push_back("Потери усиления (Рузе):");
    for (const RuzeLoss &loss : fit.losses)
        lines.push_back("  " + std::to_string(loss.mhz) + " MHz  " + twoDecimals(loss.lossDb) + " дБ");
    lines.push_back(fit.bestBand ? "Годится до " + std::to_string(*fit.bestBand) + " MHz (потери < 1 дБ)"
                                 : "Потери не меньше 1 дБ уже на 144 MHz");
    return lines;
}
