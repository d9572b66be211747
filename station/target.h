// Where the antenna is to point: the sun or the moon at their refracted places, the cold sky
// beside the sun, a geostationary satellite, a place given or the park position, with the dish's
// pointing offsets on the sky added; refused below the lowest elevation (the park excepted).
#pragma once

#include "physics/geoposition.h"
#include "physics/utc.h"
#include "station/rotator.h"

#include <functional>
#include <optional>
#include <string>

enum class TargetKind { Sun, Moon, ColdSky, Satellite, Fixed, Park };

struct PointingRequest
{
    TargetKind kind = TargetKind::Fixed;
    GeoPosition where;
    UtcTime when;
    RotatorPosition fixed;               // for TargetKind::Fixed and TargetKind::Park
    double coldOffsetDeg = 15;           // the cold sky: at the sun's elevation, this far in azimuth on its colder side
    double satelliteLongitudeDeg = 26.0; // east
    double offsetAzimuthDeg = 0;         // on the sky: the rotator turns offset / cos EL
    double offsetElevationDeg = 0;
    double lowestElevationDeg = 5;
};

struct PointingTarget
{
    RotatorPosition sky;     // the target's own place
    RotatorPosition rotator; // with the offsets, as the rotator is sent
};

// The target, or the Japanese message of one below the lowest elevation.
struct TargetOutcome
{
    std::optional<PointingTarget> target;
    std::string refusal;
};
TargetOutcome pointingTarget(const PointingRequest &request);

// The target as it moves, `elapsedS` after the request's time, as the rotator is sent; where it
// has gone below the lowest elevation, where it was at first.
std::function<RotatorPosition(double elapsedS)> movingTarget(const PointingRequest &request,
                                                             const RotatorPosition &first);
