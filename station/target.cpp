// The sun's and the moon's places from physics/, the offsets on the sky turned into the
// rotator's azimuth.
#include "station/target.h"

#include "physics/constants.h"
#include "physics/moonposition.h"
#include "physics/sunposition.h"

#include <cmath>
#include <cstdio>

TargetOutcome pointingTarget(const PointingRequest &request)
{
    RotatorPosition sky = request.fixed;
    if (request.kind == TargetKind::Sun) {
        const SkyPosition sun = sunPosition(request.where, request.when);
        sky = {sun.azimuth, sun.elevation};
    } else if (request.kind == TargetKind::Moon) {
        const SkyPosition moon = moonPlace(request.where, request.when).sky;
        sky = {moon.azimuth, moon.elevation};
    }
    RotatorPosition turned{sky.azimuth, sky.elevation + request.offsetElevationDeg};
    // An angle on the sky is a wider turn in azimuth the higher the antenna looks.
    const double cosine = std::cos(turned.elevation * kDegree);
    if (cosine > 1e-6)
        turned.azimuth += request.offsetAzimuthDeg / cosine;
    turned.azimuth = std::fmod(std::fmod(turned.azimuth, 360.0) + 360.0, 360.0);
    if (turned.elevation < request.lowestElevationDeg) {
        char text[160];
        std::snprintf(text, sizeof text,
                      "目標の仰角 %.1f 度は、アンテナを向ける一番低い仰角 %.1f 度より低いので動かしません",
                      turned.elevation, request.lowestElevationDeg);
        return {std::nullopt, text};
    }
    return {PointingTarget{sky, turned}, ""};
}
