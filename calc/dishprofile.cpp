// The profile's curve from rim to rim, its focus and depth, and the texts its drawing labels it with.
#include "calc/dishprofile.h"

#include "calc/geometry.h"
#include "runtime/formatting.h"

// Builds the whole profile or none: the depth and every curve point come from the same
// ParabolaHeight, so the curve's ends meet the stated depth. A diameter of 1000 with f/D 0.5 puts
// the focus at 500.
Outcome<DishProfile> dishProfile(double diameter, double fd, const MathLibrary &math)
{
    // Written as negations so that a NaN is refused too.
    if (!(diameter > 0) || !(fd > 0))
        return CheckMessage{"断面図は直径とf/D比が正の値のときだけ描けます"};
    DishProfile profile;
    profile.radius = diameter * 0.5;
    profile.focus = diameter * fd;
    profile.depth = ParabolaHeight(profile.radius, diameter, fd).value();
    constexpr int kPoints = 200;
    // Both ends are included, giving 201 points.
    for (int i = 0; i <= kPoints; ++i) {
        const double x = -profile.radius + diameter * i / kPoints;
        profile.curve.push_back({x, ParabolaHeight(x, diameter, fd).value()});
    }
    profile.angleText = "Угол раскрыва " + twoDecimals(ApertureAngle(fd, math).value()) + "°";
    profile.focusText = "Фокус " + twoDecimals(profile.focus) + " mm";
    profile.depthText = "Глубина " + twoDecimals(profile.depth) + " mm";
    profile.diameterText = "Диаметр " + twoDecimals(diameter) + " mm";
    return profile;
}
