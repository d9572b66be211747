// The paraboloid with its axis free: the axis-fixed linear fit as starts, then Eigen's
// Levenberg–Marquardt on the normal distances.
#include "calc/dishfit.h"

#include "calc/csvtable.h"
#include "physics/constants.h"
#include "physics/leastsquares.h"
#include "physics/radio.h"
#include "physics/statistics.h"
#include "runtime/conversions.h"
#include "runtime/exceptions.h"
#include "runtime/formatting.h"

#include <Eigen/Dense>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>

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

// A point with its height rising towards the focus: a profile's depth turned over.
struct Point3
{
    double x = 0;
    double y = 0;
    double z = 0;
};

// The dish's place: its vertex, its axis turned by `tiltX` about the x axis and then `tiltY`
// about the y axis (a profile's by `tiltY` alone), and its curvature.
struct Frame
{
    double x0 = 0;
    double y0 = 0;
    double z0 = 0;
    double tiltX = 0;
    double tiltY = 0;
    double a = 0;
};

// p − vertex turned into the dish's axes: Rᵀ with R = Rx(tiltX)·Ry(tiltY).
Point3 toLocal(const Frame &f, const Point3 &p)
{
    const double dx = p.x - f.x0;
    const double dy = p.y - f.y0;
    const double dz = p.z - f.z0;
    const double cx = std::cos(f.tiltX);
    const double sx = std::sin(f.tiltX);
    const double cy = std::cos(f.tiltY);
    const double sy = std::sin(f.tiltY);
    // Rx(tiltX)ᵀ first, then Ry(tiltY)ᵀ.
    const double y1 = cx * dy + sx * dz;
    const double z1 = -sx * dy + cx * dz;
    return {cy * dx - sy * z1, y1, sy * dx + cy * z1};
}

Point3 fromLocal(const Frame &f, const Point3 &q)
{
    const double cx = std::cos(f.tiltX);
    const double sx = std::sin(f.tiltX);
    const double cy = std::cos(f.tiltY);
    const double sy = std::sin(f.tiltY);
    const double x1 = cy * q.x + sy * q.z;
    const double z1 = -sy * q.x + cy * q.z;
    return {f.x0 + x1, f.y0 + cx * q.y - sx * z1, f.z0 + sx * q.y + cx * z1};
}

DishPoint localPoint(const Frame &f, const Point3 &p, bool surface)
{
    const Point3 q = toLocal(f, p);
    return {surface ? std::hypot(q.x, q.y) : q.x, q.z};
}

// The axis-fixed fit in a frame turned by the tilts: linear least squares of h = a·r² + … with
// Eigen's column-pivoting QR, which also tells a rank too low; gives the frame it finds.
Outcome<Frame> linearFit(const std::vector<Point3> &points, bool surface, double tiltX, double tiltY)
{
    const Frame turned{0, 0, 0, tiltX, tiltY, 0};
    const Eigen::Index unknowns = surface ? 4 : 3;
    // About the points' centre: far from the origin, r², r and 1 would be one column to rounding.
    double centreX = 0;
    double centreY = 0;
    for (const Point3 &p : points) {
        const Point3 q = toLocal(turned, p);
        centreX += q.x / double(points.size());
        centreY += q.y / double(points.size());
    }
    Eigen::MatrixXd design(Eigen::Index(points.size()), unknowns);
    Eigen::VectorXd values(Eigen::Index(points.size()));
    for (Eigen::Index i = 0; i < design.rows(); ++i) {
        const Point3 q = toLocal(turned, points[std::size_t(i)]);
        const double x = q.x - centreX;
        const double y = q.y - centreY;
        if (surface)
            design.row(i) << x * x + y * y, x, y, 1;
        else
            design.row(i) << x * x, x, 1;
        values(i) = q.z;
    }
    // Scaled columns, so that the rank test is fair to millimetres and square millimetres.
    const Eigen::VectorXd scale = design.colwise().norm().cwiseMax(1e-300).cwiseInverse();
    const Eigen::ColPivHouseholderQR<Eigen::MatrixXd> qr(design * scale.asDiagonal());
    if (qr.rank() < unknowns)
        return CheckMessage{"点が一直線に並んでいるか、重なっていて、放物面が決まりません"};
    const Eigen::VectorXd solution = scale.asDiagonal() * qr.solve(values);
    const double a = solution(0);
    // A focal length past 250 km is a plane that rounding bent.
    if (!(a > 1e-9) || !std::isfinite(a))
        return CheckMessage{"当てはめた面がパラボラになりません（凸面か平面です）"};
    const double du = -solution(1) / (2 * a);
    const double dv = surface ? -solution(2) / (2 * a) : 0;
    const double h0 = solution(unknowns - 1) - a * (du * du + dv * dv);
    const double u0 = centreX + du;
    const double v0 = surface ? centreY + dv : 0;
    const Point3 vertex = fromLocal(turned, {u0, v0, h0});
    return Frame{vertex.x, vertex.y, vertex.z, tiltX, tiltY, a};
}

// The weighted normal distances of the points from the paraboloid of a frame, for
// Levenberg–Marquardt; a profile's frame has no y and no tilt about x.
struct Residuals
{
    const std::vector<Point3> &points;
    const std::vector<double> &weights;
    bool surface;

    Eigen::Index values() const { return Eigen::Index(points.size()); }

    Frame frameOf(const Eigen::VectorXd &x) const
    {
        return surface ? Frame{x(0), x(1), x(2), x(3), x(4), x(5)} : Frame{x(0), 0, x(1), 0, x(2), x(3)};
    }
    static Eigen::VectorXd parametersOf(const Frame &f, bool surface)
    {
        Eigen::VectorXd x(surface ? 6 : 4);
        if (surface)
            x << f.x0, f.y0, f.z0, f.tiltX, f.tiltY, f.a;
        else
            x << f.x0, f.z0, f.tiltY, f.a;
        return x;
    }
    void operator()(const Eigen::VectorXd &x, Eigen::VectorXd &residuals) const
    {
        const Frame f = frameOf(x);
        for (std::size_t i = 0; i < points.size(); ++i) {
            const DishPoint p = localPoint(f, points[i], surface);
            residuals(Eigen::Index(i)) = std::sqrt(weights[i]) * normalDeviation(f.a, p.r, p.h);
        }
    }
};

Frame refine(const std::vector<Point3> &points, const std::vector<double> &weights, bool surface, const Frame &start)
{
    const Residuals residuals{points, weights, surface};
    Eigen::VectorXd x = Residuals::parametersOf(start, surface);
    minimizeLeastSquares(std::cref(residuals), residuals.values(), x,
                         {.maxEvaluations = 4000, .parameterTolerance = 1e-12, .sumTolerance = 1e-14});
    return residuals.frameOf(x);
}

double costOf(const std::vector<Point3> &points, const std::vector<double> &weights, bool surface, const Frame &f)
{
    Residuals residuals{points, weights, surface};
    Eigen::VectorXd values(residuals.values());
    residuals(Residuals::parametersOf(f, surface), values);
    return values.squaredNorm();
}

// Each point's share of the aperture: along a profile the ring its place stands for, over a
// surface the cell of a grid laid over the aperture shared among the points in it; their mean 1.
std::vector<double> apertureWeights(const std::vector<DishPoint> &local, const std::vector<Point3> &inFrame,
                                    bool surface)
{
    const std::size_t n = local.size();
    std::vector<double> weights(n, 1);
    if (!surface) {
        std::vector<std::size_t> order(n);
        for (std::size_t i = 0; i < n; ++i)
            order[i] = i;
        std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return local[a].r < local[b].r; });
        for (std::size_t k = 0; k < n; ++k) {
            const double before = k > 0 ? local[order[k]].r - local[order[k - 1]].r : 0;
            const double after = k + 1 < n ? local[order[k + 1]].r - local[order[k]].r : 0;
            const double span = (before + after) / 2;
            weights[order[k]] = span * std::max(std::abs(local[order[k]].r), span / 4);
        }
    } else {
        // Over a surface the square of the distance to the nearest other point, found in a
        // grid of cells about a point's spacing wide.
        double lowX = 1e300, highX = -1e300, lowY = 1e300, highY = -1e300;
        for (const Point3 &q : inFrame) {
            lowX = std::min(lowX, q.x);
            highX = std::max(highX, q.x);
            lowY = std::min(lowY, q.y);
            highY = std::max(highY, q.y);
        }
        const double cell = std::max(std::sqrt((highX - lowX) * (highY - lowY) / double(n)), 1e-9);
        const auto keyOf = [&](long column, long row) { return row * 1000003L + column; };
        std::map<long, std::vector<std::size_t>> cells;
        std::vector<std::pair<long, long>> at(n);
        for (std::size_t i = 0; i < n; ++i) {
            at[i] = {long((inFrame[i].x - lowX) / cell), long((inFrame[i].y - lowY) / cell)};
            cells[keyOf(at[i].first, at[i].second)].push_back(i);
        }
        for (std::size_t i = 0; i < n; ++i) {
            double nearest = 1e300;
            for (long reach = 1; reach <= 3 && nearest > 1e299; ++reach) {
                for (long dy = -reach; dy <= reach; ++dy) {
                    for (long dx = -reach; dx <= reach; ++dx) {
                        const auto found = cells.find(keyOf(at[i].first + dx, at[i].second + dy));
                        if (found == cells.end())
                            continue;
                        for (const std::size_t j : found->second) {
                            if (j != i)
                                nearest = std::min(
                                    nearest, std::hypot(inFrame[i].x - inFrame[j].x, inFrame[i].y - inFrame[j].y));
                        }
                    }
                }
            }
            const double spacing = nearest > 1e299 ? cell : nearest;
            weights[i] = spacing * spacing;
        }
    }
    double sum = 0;
    for (const double w : weights)
        sum += w;
    for (double &w : weights)
        w = sum > 0 ? w * double(n) / sum : 1;
    return weights;
}

// The best frame: the axis-fixed fit turned to a few tilts as starts, each refined on a
// sample of the points, the best refined on them all with their aperture weights.
Outcome<Frame> bestFrame(const std::vector<Point3> &points, bool surface)
{
    const Outcome<Frame> upright = linearFit(points, surface, 0, 0);
    if (const auto *message = std::get_if<CheckMessage>(&upright))
        return *message;
    std::vector<Point3> sample;
    const std::size_t every = std::max<std::size_t>(1, points.size() / 400);
    for (std::size_t i = 0; i < points.size(); i += every)
        sample.push_back(points[i]);
    const std::vector<double> even(sample.size(), 1.0);
    const double tilts[] = {0, 25 * kDegree, -25 * kDegree, 50 * kDegree, -50 * kDegree};
    Frame best = std::get<Frame>(upright);
    double bestCost = costOf(sample, even, surface, refine(sample, even, surface, best));
    for (const double tiltX :
         surface ? std::vector<double>(std::begin(tilts), std::end(tilts)) : std::vector<double>{0}) {
        for (const double tiltY : tilts) {
            const Outcome<Frame> start = linearFit(sample, surface, tiltX, tiltY);
            if (!std::holds_alternative<Frame>(start))
                continue;
            const Frame refined = refine(sample, even, surface, std::get<Frame>(start));
            const double cost = costOf(sample, even, surface, refined);
            if (refined.a > 0 && cost < bestCost) {
                bestCost = cost;
                best = refined;
            }
        }
    }
    return best;
}

} // namespace

Outcome<DishFit> fitDish(PointKind kind, const std::vector<MeasuredPoint> &measured, double diameter)
{
    const bool surface = kind == PointKind::Surface;
    const std::size_t parameters = surface ? 6 : 4;
    if (measured.size() < parameters + 3)
        return CheckMessage{
            surface ? "面の当てはめには 9 点以上が要ります（頂点、軸の傾き、焦点の 6 つと、面の誤差に 3 点）"
                    : "断面の当てはめには 7 点以上が要ります（頂点、軸の傾き、焦点の 4 つと、面の誤差に 3 点）"};
    std::vector<Point3> all;
    for (const MeasuredPoint &p : measured)
        all.push_back(surface ? Point3{p.x, p.y, p.value} : Point3{p.x, 0, -p.value});

    std::vector<std::size_t> kept(all.size());
    for (std::size_t i = 0; i < kept.size(); ++i)
        kept[i] = i;
    DishFit fit;
    fit.kind = kind;
    fit.parameters = parameters;
    Frame frame;
    std::vector<double> weights;
    // Fitted, weighted by the aperture, refitted; and once more without the points far off.
    for (int round = 0; round < 2; ++round) {
        std::vector<Point3> points;
        for (const std::size_t i : kept)
            points.push_back(all[i]);
        const Outcome<Frame> found = bestFrame(points, surface);
        if (const auto *message = std::get_if<CheckMessage>(&found))
            return *message;
        frame = std::get<Frame>(found);
        std::vector<DishPoint> local;
        std::vector<Point3> inFrame;
        for (const Point3 &p : points) {
            local.push_back(localPoint(frame, p, surface));
            inFrame.push_back(toLocal(frame, p));
        }
        weights = apertureWeights(local, inFrame, surface);
        frame = refine(points, weights, surface, frame);
        if (!(frame.a > 1e-9) || !std::isfinite(frame.a))
            return CheckMessage{"当てはめた面がパラボラになりません（凸面か平面です）"};
        if (round == 1)
            break;
        std::vector<double> deviations;
        for (const Point3 &p : points) {
            const DishPoint q = localPoint(frame, p, surface);
            deviations.push_back(normalDeviation(frame.a, q.r, q.h));
        }
        const double middle = median(deviations);
        std::vector<double> spread;
        for (const double d : deviations)
            spread.push_back(std::abs(d - middle));
        // The median's spread of a fit's residuals falls short of σ by the unknowns it fitted:
        // scaled back by √(n/(n − p)), and the 4σ rule taken at Student's t for the degrees of
        // freedom left, a Gaussian point is left out as rarely as 4σ should leave it. No point is
        // left out for a thousandth of a millimetre, below any rule's reading.
        const double n = double(kept.size());
        const double robust
            = std::max(kNormalSigmaPerMad * median(spread) * std::sqrt(n / (n - double(parameters))), 0.001);
        const double rule = studentTAsRareAs4Sigma(int(kept.size() - parameters));
        std::vector<std::size_t> within;
        std::vector<std::size_t> far;
        for (std::size_t k = 0; k < kept.size(); ++k) {
            if (std::abs(deviations[k] - middle) > rule * robust)
                far.push_back(kept[k]);
            else
                within.push_back(kept[k]);
        }
        if (far.empty())
            break;
        // Too few left to fit: every point kept, and the far ones named.
        if (within.size() < parameters + 3) {
            fit.farButKept = far;
            break;
        }
        fit.excluded = far;
        kept = within;
    }

    fit.curvature = frame.a;
    fit.focus = 1 / (4 * frame.a);
    {
        std::vector<Point3> points;
        for (const std::size_t i : kept)
            points.push_back(all[i]);
        const Residuals residuals{points, weights, surface};
        if (const std::optional<Eigen::VectorXd> errors
            = standardErrors(std::cref(residuals), residuals.values(), Residuals::parametersOf(frame, surface))) {
            const Eigen::VectorXd &e = *errors;
            // The focus 1/(4a) moves by σ_a/(4a²).
            fit.errors
                = surface ? DishFitErrors{e(5) / (4 * frame.a * frame.a), e(0), e(1), std::hypot(e(3), e(4)) / kDegree}
                          : DishFitErrors{e(3) / (4 * frame.a * frame.a), e(0), 0, e(2) / kDegree};
        }
    }
    fit.vertexX = frame.x0;
    fit.vertexY = frame.y0;
    fit.vertexValue = surface ? frame.z0 : -frame.z0;
    const Point3 axis = fromLocal({0, 0, 0, frame.tiltX, frame.tiltY, 0}, {0, 0, 1});
    fit.tiltDeg = std::acos(std::clamp(axis.z, -1.0, 1.0)) / kDegree;
    fit.tiltXDeg = std::atan2(axis.x, axis.z) / kDegree;
    fit.tiltYDeg = std::atan2(axis.y, axis.z) / kDegree;
    if (!surface)
        fit.tiltDeg = fit.tiltXDeg;

    double farthest = 0;
    for (const Point3 &p : all) {
        fit.local.push_back(localPoint(frame, p, surface));
        fit.deviations.push_back(normalDeviation(frame.a, fit.local.back().r, fit.local.back().h));
    }
    double squares = 0;
    double weightSum = 0;
    double lowX = 1e300, highX = -1e300, lowY = 1e300, highY = -1e300;
    double meanX = 0, meanY = 0;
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
    fit.rms = std::sqrt(squares / weightSum * n / (n - double(parameters)));
    fit.largest = kept.front();
    for (const std::size_t i : kept) {
        if (std::abs(fit.deviations[i]) > std::abs(fit.deviations[fit.largest]))
            fit.largest = i;
    }
    fit.diameter = diameter > 0 ? diameter : 2 * farthest;
    // A profile from the centre to the rim alone leaves the vertex and the focus loosely held.
    if (!surface) {
        std::size_t before = 0;
        std::size_t after = 0;
        for (const std::size_t i : kept)
            (fit.local[i].r < 0 ? before : after) += 1;
        fit.oneSided = std::min(before, after) < 2;
    }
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
        offset = std::hypot(meanX, meanY);
        // Across: square to the offset's direction.
        const double ux = offset > 0 ? -meanY / offset : 0;
        const double uy = offset > 0 ? meanX / offset : 1;
        double low = 1e300, high = -1e300;
        for (const std::size_t i : kept) {
            const Point3 q = toLocal(frame, all[i]);
            low = std::min(low, q.x * ux + q.y * uy);
            high = std::max(high, q.x * ux + q.y * uy);
        }
        aperture = high - low;
    } else {
        offset = std::abs((lowX + highX) / 2);
        aperture = highX - lowX;
    }
    if (aperture > 0 && offset > aperture / 4) {
        OffsetOfFit off;
        off.apertureMm = aperture;
        off.offsetMm = offset;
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
    // A rim a tape measures, up to a 100 m dish: the ratios of the report stay numbers.
    const std::optional<double> value = floatWithin(text, 10, 1e5, true);
    if (!value)
        return CheckMessage{"直径は mm で 10 から 100000 までの数を入れてください（空欄なら点から）"};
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
    lines.push_back(fit.bestBand ? "Годится до " + std::to_string(*fit.bestBand) + " MHz (потери < 1 дБ)"
                                 : "Потери не меньше 1 дБ уже на 144 MHz");
    return lines;
}
