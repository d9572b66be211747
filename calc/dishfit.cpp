// Least squares with Eigen's column-pivoting QR, which also tells a rank too low.
#include "calc/dishfit.h"

#include "runtime/conversions.h"
#include "runtime/exceptions.h"
#include "runtime/formatting.h"

#include <Eigen/Dense>

#include <algorithm>
#include <cmath>

namespace {

constexpr double kSpeedOfLightMmMhz = 299792.458; // mm × MHz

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

std::vector<std::string> csvFields(const std::string &line)
{
    std::vector<std::string> fields{""};
    for (const char c : line) {
        if (c == ',')
            fields.emplace_back();
        else if (c != '\r' && c != ' ' && c != '\t')
            fields.back() += c;
    }
    return fields;
}

} // namespace

double ruzeLossDb(double rmsMm, double mhz)
{
    const double lambda = kSpeedOfLightMmMhz / mhz;
    return 685.8 * (rmsMm / lambda) * (rmsMm / lambda);
}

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
    for (const int mhz : kRuzeBands) {
        const double loss = ruzeLossDb(fit.rms, mhz);
        fit.losses.push_back({mhz, loss});
        if (loss < 1)
            fit.bestBand = mhz;
    }
    return fit;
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
    PointTable table;
    std::size_t columns = 0;
    std::size_t begin = 0;
    for (std::size_t row = 1; begin < text.size(); ++row) {
        const std::size_t end = std::min(text.find('\n', begin), text.size());
        const std::vector<std::string> fields = csvFields(text.substr(begin, end - begin));
        begin = end + 1;
        if (fields.size() == 1 && fields[0].empty())
            continue;
        const bool header = columns == 0 && !fields[0].empty() && (fields[0][0] < '0' || fields[0][0] > '9')
                            && fields[0][0] != '-' && fields[0][0] != '+' && fields[0][0] != '.';
        if (columns == 0) {
            columns = fields.size();
            if (columns != 2 && columns != 3)
                return CheckMessage{fileName + " は x_mm,depth_mm か x_mm,y_mm,z_mm の表にしてください"};
            table.kind = columns == 3 ? PointKind::Surface : PointKind::Profile;
            if (header)
                continue;
        }
        const CheckMessage bad{fileName + " の " + std::to_string(row) + " 行目が読めません"};
        if (fields.size() != columns)
            return bad;
        double numbers[3] = {0, 0, 0};
        for (std::size_t i = 0; i < columns; ++i) {
            try {
                numbers[i] = StrToFloat(fields[i]);
            } catch (const Exception &) {
                return bad;
            }
        }
        table.points.push_back(columns == 3 ? MeasuredPoint{numbers[0], numbers[1], numbers[2]}
                                            : MeasuredPoint{numbers[0], 0, numbers[1]});
    }
    if (table.points.empty())
        return CheckMessage{fileName + " に点がありません"};
    return table;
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
