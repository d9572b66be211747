// Geometry formulas. ApertureAngle and EdgeLoss work on a reflector scaled to a focal length
// of 1; every step is stored as a double before the next one uses it.
#include "calc/geometry.h"

namespace {

struct UnitReflector
{
    Double a; // normalised diameter
    Double b; // rim radius
    Double c; // rim height
};

UnitReflector unitReflector(Double fd, const MathLibrary &math)
{
    UnitReflector r;
    r.a = 1 / fd;
    r.b = r.a * 0.5;
    r.c = math.pow(r.b, 2) / (4 * r.a * fd);
    return r;
}

} // namespace

Double ParabolaHeight(Double x, Double diameter, Double fd)
{
    return x * x / (4 * diameter * fd);
}

Double RadToDeg(Double x)
{
    return x / kPagePi * 180;
}

Double ApertureAngle(Double fd, const MathLibrary &math)
{
    const UnitReflector r = unitReflector(fd, math);
    const Double d = 1 - r.c;
    const Double h = math.atan2(r.b, d);
    return RadToDeg(h) * 2;
}

Double EdgeLoss(Double fd, const MathLibrary &math)
{
    const UnitReflector r = unitReflector(fd, math);
    const Double f = 1;
    const Double distance = math.sqrt(math.pow(r.c - f, 2) + math.pow(r.b, 2));
    return 10 * math.log10(math.pow(distance / f, 2));
}
