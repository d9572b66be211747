// A rotator as the pointing sees it: where it is, where it may go, a move and a stop. Hamlib's
// link is one; the tests drive the pointing through others.
#pragma once

struct RotatorPosition
{
    double azimuth = 0;
    double elevation = 0;
};

// What the rotator says it can reach, degrees: an azimuth of 0 to 360, or -180 to 540 for one
// that turns past north.
struct RotatorRange
{
    double minAzimuth = 0;
    double maxAzimuth = 360;
    double minElevation = 0;
    double maxElevation = 90;

    bool holds(const RotatorPosition &p) const
    {
        return p.azimuth >= minAzimuth && p.azimuth <= maxAzimuth && p.elevation >= minElevation
               && p.elevation <= maxElevation;
    }
};

// Each call raises Exception with the rotator's address and what happened where it fails.
class Rotator
{
public:
    virtual ~Rotator() = default;
    virtual RotatorRange range() const = 0;
    virtual RotatorPosition position() = 0;
    virtual void moveTo(const RotatorPosition &target) = 0;
    virtual void stop() = 0;
};
