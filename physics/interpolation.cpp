// Log-log interpolation.
#include "physics/interpolation.h"

#include <cmath>

double logLogInterpolate(double x1, double y1, double x2, double y2, double x)
{
    // t is not clamped, and x1 must differ from x2. Through (1, 1) and (100, 10), x = 10 gives t =
    // 0.5 and a result of 3.16.
    const double t = (std::log(x) - std::log(x1)) / (std::log(x2) - std::log(x1));
    return std::exp(std::log(y1) + t * (std::log(y2) - std::log(y1)));
}
