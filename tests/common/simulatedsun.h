// The sun as a simulated station's dish sees it: a uniformly bright disc of 0.5° through a
// Gaussian beam of set width, whose direction is the rotator's less a pointing error that the
// test sets, so that a scan, the sun-size correction and a G/T can be checked against a truth.
#pragma once

#include "physics/constants.h"
#include "physics/geoposition.h"
#include "calc/maidenhead.h"
#include "calc/utctime.h"
#include "physics/utc.h"
#include "station/pointing.h"
#include "station/target.h"

#include <cmath>
#include <string>

struct SimulatedSun
{
    GeoPosition where;
    double beamwidthDeg = 2;
    double discDeg = 0.5;
    // The offset that points the beam at the sun, on the sky: the beam looks this far short of
    // where the rotator stands.
    double errorAzDeg = 0;
    double errorElDeg = 0;
    double pointRise = 4; // Y − 1 of a point source of the sun's flux on the beam's axis

    // The beam's response to the disc, its centre `angleDeg` off the axis: the Gaussian averaged
    // over the disc on a polar grid.
    double discResponse(double angleDeg) const
    {
        const double radius = discDeg / 2;
        const double a = 4 * std::log(2.0) / (beamwidthDeg * beamwidthDeg);
        double sum = 0, weight = 0;
        constexpr int rings = 12, spokes = 24;
        for (int i = 0; i < rings; ++i) {
            const double r = radius * (i + 0.5) / rings;
            for (int j = 0; j < spokes; ++j) {
                const double phi = 2 * kPi * (j + 0.5) / spokes;
                const double x = angleDeg + r * std::cos(phi), y = r * std::sin(phi);
                sum += r * std::exp(-a * (x * x + y * y));
                weight += r;
            }
        }
        return sum / weight;
    }

    // Y − 1 with the rotator standing there at that moment.
    double rise(const RotatorPosition &rotator, long long unixSecondsNow) const
    {
        if (unixSecondsNow != placeTime_) {
            PointingRequest sun;
            sun.kind = TargetKind::Sun;
            sun.where = where;
            sun.when = utcFromUnixSeconds(unixSecondsNow);
            sun.lowestElevationDeg = -90;
            place_ = pointingTarget(sun).target->sky;
            placeTime_ = unixSecondsNow;
        }
        const RotatorPosition beam{rotator.azimuth - errorAzDeg / std::cos(rotator.elevation * kDegree),
                                   rotator.elevation - errorElDeg};
        return pointRise * discResponse(separationDeg(beam, place_));
    }

private:
    // The sun's place, worked out once a second.
    mutable RotatorPosition place_;
    mutable long long placeTime_ = -1;
};

// The G/T in dB/K that a point-source rise means at the flux and frequency: 8πk(Y − 1)/(Sλ²).
inline double trueGtDb(double pointRise, double fluxSfu, double mhz)
{
    const double wavelength = 299.792458 / mhz;
    return 10 * std::log10(8 * kPi * 1.380649e-23 * pointRise / (fluxSfu * 1e-22 * wavelength * wavelength));
}

// "JO65hq": the locator of a place.
inline std::string locatorOf(double latitude, double longitude)
{
    const double lon = longitude + 180, lat = latitude + 90;
    return {char('A' + int(lon / 20)),
            char('A' + int(lat / 10)),
            char('0' + int(std::fmod(lon, 20) / 2)),
            char('0' + int(std::fmod(lat, 10))),
            char('a' + int(std::fmod(lon, 2) * 12)),
            char('a' + int(std::fmod(lat, 1) * 24))};
}

// A place where the sun stands 35° to 60° up now and for the next minutes, within 40° of
// north: the dummy rotator starts at AZ 0 EL 0 and turns from -180° to 450°, so the first
// slew is short and none goes the long way round.
inline std::string sunnyLocator()
{
    PointingRequest sun;
    sun.kind = TargetKind::Sun;
    sun.when = utcFromUnixSeconds(unixSeconds(utcNowToTheSecond()) + 60);
    sun.lowestElevationDeg = -90;
    for (double latitude = -85; latitude <= 85; latitude += 5)
        for (double longitude = -175; longitude < 180; longitude += 5) {
            const std::string locator = locatorOf(latitude, longitude);
            sun.where = *locatorCentre(locator);
            const RotatorPosition sky = pointingTarget(sun).target->sky;
            if (sky.elevation > 35 && sky.elevation < 60 && (sky.azimuth < 40 || sky.azimuth > 320))
                return locator;
        }
    return {};
}
