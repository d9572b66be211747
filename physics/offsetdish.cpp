// The offset dish in the plane of its symmetry: the parent parabola z = y²/(4f), the rim's
// two points on it and the chord between them, which is the straight edge along H.
#include "physics/offsetdish.h"

#include "physics/constants.h"

#include <cmath>

namespace {

double angleOffAxisDeg(double y, double focus)
{
    return 2 * std::atan(y / (2 * focus)) / kDegree;
}

} // namespace

OffsetDish offsetDish(double w, double h, double d)
{
    OffsetDish dish;
    dish.widthMm = w;
    dish.heightMm = h;
    dish.depthMm = d;
    const double f = w * w * w / (16 * d * h);
    dish.focusMm = f;
    dish.offsetMm = 2 * f * std::sqrt(std::max(0.0, (h / w) * (h / w) - 1));
    dish.bottomMm = dish.offsetMm - w / 2;
    dish.topMm = dish.offsetMm + w / 2;
    dish.offsetAngleDeg = std::acos(w / h) / kDegree;
    dish.feedToBottomMm = f + dish.bottomMm * dish.bottomMm / (4 * f);
    dish.feedToTopMm = f + dish.topMm * dish.topMm / (4 * f);
    dish.bottomAngleDeg = angleOffAxisDeg(dish.bottomMm, f);
    dish.topAngleDeg = angleOffAxisDeg(dish.topMm, f);
    dish.feedAimDeg = (dish.bottomAngleDeg + dish.topAngleDeg) / 2;
    dish.halfAngleDeg = (dish.topAngleDeg - dish.bottomAngleDeg) / 2;
    dish.equivalentFd = 1 / (4 * std::tan(dish.halfAngleDeg / 2 * kDegree));
    return dish;
}

std::vector<EdgeDepth> offsetDepthProfile(const OffsetDish &dish, double step)
{
    const double f = dish.focusMm;
    const double y1 = dish.bottomMm;
    const double z1 = y1 * y1 / (4 * f);
    const double y2 = dish.topMm;
    const double z2 = y2 * y2 / (4 * f);
    const double chord = std::hypot(y2 - y1, z2 - z1);
    const double c = (y2 - y1) / chord; // the chord's direction
    const double s = (z2 - z1) / chord;
    std::vector<EdgeDepth> profile;
    const auto depthAt = [&](double along) {
        // From the chord's point square to it, towards the vertex, down to the parabola:
        // (s²/4f)·t² + (2·y·s/4f + c)·t + (y²/4f − z) = 0 with (y, z) the chord's point.
        const double y = y1 + along * c;
        const double z = z1 + along * s;
        const double a = s * s / (4 * f);
        const double b = 2 * y * s / (4 * f) + c;
        const double k = y * y / (4 * f) - z;
        const double t = a > 0 ? (-b + std::sqrt(std::max(0.0, b * b - 4 * a * k))) / (2 * a) : -k / b;
        return EdgeDepth{along, std::max(0.0, t)};
    };
    const long steps = long(std::floor(chord / step + 1e-9));
    for (long i = 0; i <= steps; ++i)
        profile.push_back(depthAt(double(i) * step));
    if (chord - double(steps) * step > 1e-9)
        profile.push_back(depthAt(chord));
    return profile;
}
