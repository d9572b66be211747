// The sun's and the moon's places from physics/, the offsets on the sky turned into the
// rotator's azimuth.
#include "station/target.h"

#include "physics/constants.h"
#include "physics/galactic.h"
#include "physics/geostationary.h"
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
    } else if (request.kind == TargetKind::ColdSky) {
        const SkyPosition sun = sunPosition(request.where, request.when);
        // The side of the sun where the galaxy behind is fainter; the model's frequency only
        // scales both sides alike.
        const auto skyK = [&](double azimuth) {
            const SkyPosition there{sun.elevation, azimuth};
            return skyTemperatureTowardsK(1296, galacticOfSky(request.where, request.when, there));
        };
        const double east = sun.azimuth + request.coldOffsetDeg;
        const double west = sun.azimuth - request.coldOffsetDeg;
        sky = {skyK(east) <= skyK(west) ? east : west, sun.elevation};
    } else if (request.kind == TargetKind::Satellite) {
        const SatelliteAim aim = geostationaryAim(request.where, request.satelliteLongitudeDeg);
        sky = {aim.azimuth, aim.refractedElevation};
    }
    RotatorPosition turned{sky.azimuth, sky.elevation + request.offsetElevationDeg};
    // An angle on the sky is a wider turn in azimuth the higher the antenna looks.
    const double cosine = std::cos(turned.elevation * kDegree);
    if (cosine > 1e-6)
        turned.azimuth += request.offsetAzimuthDeg / cosine;
    turned.azimuth = std::fmod(std::fmod(turned.azimuth, 360.0) + 360.0, 360.0);
    if (request.kind != TargetKind::Park && turned.elevation < request.lowestElevationDeg) {
        char text[160];
        std::snprintf(text, sizeof text,
                      "目標の仰角 %.1f 度は、アンテナを向ける一番低い仰角 %.1f 度より低いので動かしません",
                      turned.elevation, request.lowestElevationDeg);
        return {std::nullopt, text};
    }
    return {PointingTarget{sky, turned}, ""};
}

std::function<RotatorPosition(double elapsedS)> movingTarget(const PointingRequest &request,
                                                             const RotatorPosition &first)
{
    return [request, first](double elapsedS) {
        PointingRequest then = request;
        then.when = utcFromUnixSeconds(unixSeconds(request.when) + std::llround(elapsedS));
        const TargetOutcome at = pointingTarget(then);
        return at.target ? at.target->rotator : first;
    };
}
