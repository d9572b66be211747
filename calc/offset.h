// The offset dish from three tape measurements: its parent paraboloid, the feed's place and
// aim, the gain of its projected aperture, the depth along its long axis, and where to aim it
// at a geostationary satellite.
#pragma once

#include "calc/outcome.h"
#include "physics/geostationary.h"
#include "physics/offsetdish.h"

#include <optional>
#include <string>
#include <vector>

struct OffsetFields
{
    std::string widthMm;
    std::string heightMm;
    std::string depthMm;
    std::optional<std::string> mhz;                   // with it the gain and the beamwidth
    std::optional<std::string> efficiency;            // %, 55 where not given
    std::optional<std::string> stepMm;                // with it the depth along the long axis
    std::optional<std::string> locator;               // with it the aim at the satellite
    std::optional<std::string> satelliteLongitudeDeg; // 26.0 E where not given
};

struct OffsetResult
{
    OffsetDish dish;
    std::optional<double> gainDbi;
    std::optional<double> beamwidthDeg;
    std::optional<SatelliteAim> aim;
    std::optional<double>
        dishTiltDeg; // the rim plane from the vertical, the satellite's elevation less the offset angle
    std::vector<EdgeDepth> profile;
    ReportLines lines;
};

// The result, or the message of the first field that fails: W ≤ H, d > 0, every number read.
Outcome<OffsetResult> calculateOffset(const OffsetFields &fields);

// "along_mm,depth_mm", then a row a step, three decimals.
std::vector<std::string> offsetProfileCsvLines(const std::vector<EdgeDepth> &profile);
