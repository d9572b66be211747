// The paraboloid fit's numbers; Eigen's QR for the linear starts.
#include "physics/paraboloidfit.h"

#include "physics/constants.h"
#include "physics/leastsquares.h"
#include "physics/statistics.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>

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

namespace {

// The axis-fixed fit in a frame turned by the tilts: linear least squares of h = a·r² + … with
// Eigen's column-pivoting QR, which also tells a rank too low; gives the frame it finds.
FrameFit linearFit(const std::vector<Point3> &points, bool surface, double tiltX, double tiltY)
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
        return {std::nullopt, NoParaboloid::OnALine};
    const Eigen::VectorXd solution = scale.asDiagonal() * qr.solve(values);
    const double a = solution(0);
    // A focal length past 250 km is a plane that rounding bent.
    if (!(a > 1e-9) || !std::isfinite(a))
        return {std::nullopt, NoParaboloid::NotConcave};
    const double du = -solution(1) / (2 * a);
    const double dv = surface ? -solution(2) / (2 * a) : 0;
    const double h0 = solution(unknowns - 1) - a * (du * du + dv * dv);
    const double u0 = centreX + du;
    const double v0 = surface ? centreY + dv : 0;
    const Point3 vertex = fromLocal(turned, {u0, v0, h0});
    return {Frame{vertex.x, vertex.y, vertex.z, tiltX, tiltY, a}, NoParaboloid::None};
}

} // namespace

Frame Residuals::frameOf(const Eigen::VectorXd &x) const
{
    return surface ? Frame{x(0), x(1), x(2), x(3), x(4), x(5)} : Frame{x(0), 0, x(1), 0, x(2), x(3)};
}

Eigen::VectorXd Residuals::parametersOf(const Frame &f, bool surface)
{
    Eigen::VectorXd x(surface ? 6 : 4);
    if (surface)
        x << f.x0, f.y0, f.z0, f.tiltX, f.tiltY, f.a;
    else
        x << f.x0, f.z0, f.tiltY, f.a;
    return x;
}

void Residuals::operator()(const Eigen::VectorXd &x, Eigen::VectorXd &residuals) const
{
    const Frame f = frameOf(x);
    for (std::size_t i = 0; i < points.size(); ++i) {
        const DishPoint p = localPoint(f, points[i], surface);
        residuals(Eigen::Index(i)) = std::sqrt(weights[i]) * normalDeviation(f.a, p.r, p.h);
    }
}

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
FrameFit bestFrame(const std::vector<Point3> &points, bool surface)
{
    const FrameFit upright = linearFit(points, surface, 0, 0);
    if (!upright.frame)
        return upright;
    std::vector<Point3> sample;
    const std::size_t every = std::max<std::size_t>(1, points.size() / 400);
    for (std::size_t i = 0; i < points.size(); i += every)
        sample.push_back(points[i]);
    const std::vector<double> even(sample.size(), 1.0);
    const double tilts[] = {0, 25 * kDegree, -25 * kDegree, 50 * kDegree, -50 * kDegree};
    Frame best = *upright.frame;
    double bestCost = costOf(sample, even, surface, refine(sample, even, surface, best));
    for (const double tiltX :
         surface ? std::vector<double>(std::begin(tilts), std::end(tilts)) : std::vector<double>{0}) {
        for (const double tiltY : tilts) {
            const FrameFit start = linearFit(sample, surface, tiltX, tiltY);
            if (!start.frame)
                continue;
            const Frame refined = refine(sample, even, surface, *start.frame);
            const double cost = costOf(sample, even, surface, refined);
            if (refined.a > 0 && cost < bestCost) {
                bestCost = cost;
                best = refined;
            }
        }
    }
    return {best, NoParaboloid::None};
}

RobustFit robustFit(const std::vector<Point3> &points, bool surface, std::size_t parameters)
{
    RobustFit fit;
    fit.kept.resize(points.size());
    for (std::size_t i = 0; i < points.size(); ++i)
        fit.kept[i] = i;
    // Fitted, weighted by the aperture, refitted; and once more without the points far off.
    for (int round = 0; round < 2; ++round) {
        std::vector<Point3> fitted;
        for (const std::size_t i : fit.kept)
            fitted.push_back(points[i]);
        const FrameFit found = bestFrame(fitted, surface);
        if (!found.frame) {
            fit.why = found.why;
            return fit;
        }
        Frame frame = *found.frame;
        std::vector<DishPoint> local;
        std::vector<Point3> inFrame;
        for (const Point3 &p : fitted) {
            local.push_back(localPoint(frame, p, surface));
            inFrame.push_back(toLocal(frame, p));
        }
        fit.weights = apertureWeights(local, inFrame, surface);
        fit.frame = refine(fitted, fit.weights, surface, frame);
        if (!(fit.frame.a > 1e-9) || !std::isfinite(fit.frame.a)) {
            fit.why = NoParaboloid::NotConcave;
            return fit;
        }
        if (round == 1)
            break;
        std::vector<double> deviations;
        for (const Point3 &p : fitted) {
            const DishPoint q = localPoint(fit.frame, p, surface);
            deviations.push_back(normalDeviation(fit.frame.a, q.r, q.h));
        }
        const double middle = median(deviations);
        std::vector<double> spread;
        for (const double d : deviations)
            spread.push_back(std::abs(d - middle));
        // The median's spread of a fit's residuals falls short of σ by the unknowns it fitted:
        // scaled back by √(n/(n − p)), and the 4σ rule taken at Student's t for the degrees of
        // freedom left, a Gaussian point is left out as rarely as 4σ should leave it. No point is
        // left out for a thousandth of a millimetre, below any rule's reading.
        const double n = double(fit.kept.size());
        const double robust
            = std::max(kNormalSigmaPerMad * median(spread) * std::sqrt(n / (n - double(parameters))), 0.001);
        const double rule = studentTAsRareAs4Sigma(int(fit.kept.size() - parameters));
        std::vector<std::size_t> within;
        std::vector<std::size_t> far;
        for (std::size_t k = 0; k < fit.kept.size(); ++k)
            (std::abs(deviations[k] - middle) > rule * robust ? far : within).push_back(fit.kept[k]);
        if (far.empty())
            break;
        if (within.size() < parameters + 3) {
            fit.farButKept = far;
            break;
        }
        fit.excluded = far;
        fit.kept = within;
    }
    return fit;
}
