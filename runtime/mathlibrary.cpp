// The math functions with their argument tests and substitutes.
#include "runtime/mathlibrary.h"

#include <cfloat>
#include <cmath>
#include <limits>

namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();

// The sign is set explicitly because it shows: fixedDecimals prints "-NAN" or "+NAN" by the sign
// bit.
double nan(bool negative)
{
    return std::copysign(std::numeric_limits<double>::quiet_NaN(), negative ? -1.0 : 1.0);
}

const char *kindName(MathErrorKind kind)
{
    switch (kind) {
    case MathErrorKind::Domain:
        return "DOMAIN";
    case MathErrorKind::Sing:
        return "SING";
    case MathErrorKind::Overflow:
        return "OVERFLOW";
    }
    return "";
}

} // namespace

std::string MathError::text() const
{
    return function + ": " + kindName(kind) + " error";
}

// The sink hears of the error before the caller gets the substitute.
Double MathLibrary::report(const char *function, MathErrorKind kind, double substitute) const
{
    sink_.mathError(MathError{function, kind});
    return substitute;
}

Double MathLibrary::pow(Double base, Double exponent) const
{
    const double x = base.value();
    const double y = exponent.value();
    // std::pow gives 1 here without complaint; the result is kept, but reported.
    if (x == 0 && y == 0)
        return report("pow", MathErrorKind::Domain, 1.0);
    if (x == 0 && y < 0)
        return report("pow", MathErrorKind::Domain, kInfinity);
    // The test for a finite exponent keeps a NaN out, which would differ from its own trunc; it
    // goes on to std::pow.
    if (x < 0 && std::isfinite(y) && std::trunc(y) != y)
        return report("pow", MathErrorKind::Domain, nan(true));
    const double result = std::pow(x, y);
    // Only finite arguments can overflow: 10^400 is reported, while an infinite base gives its
    // infinity silently.
    if (std::isinf(result) && std::isfinite(x) && std::isfinite(y))
        return report("pow", MathErrorKind::Overflow, kInfinity);
    // A result too small for a double is 0, silently.
    if (result != 0 && std::fabs(result) < DBL_MIN && std::isfinite(x) && std::isfinite(y))
        return 0.0;
    return result;
}

Double MathLibrary::log10(Double argument) const
{
    const double x = argument.value();
    // Also true for -0, which therefore counts as Sing and not as Domain.
    if (x == 0)
        return report("log10", MathErrorKind::Sing, -kInfinity);
    if (x < 0)
        return report("log10", MathErrorKind::Domain, nan(true));
    // Only +infinity gets this far, since the test before took the negative one. A NaN fails all
    // three tests and comes back unreported.
    if (std::isinf(x))
        return report("log10", MathErrorKind::Overflow, kInfinity);
    return std::log10(x);
}

Double MathLibrary::sqrt(Double argument) const
{
    // -0 is not below 0, so it passes through to std::sqrt.
    const double x = argument.value();
    if (x < 0)
        return report("sqrt", MathErrorKind::Domain, nan(false));
    return std::sqrt(x);
}

Double MathLibrary::atan2(Double y, Double x) const
{
    // Zeros of either sign match; std::atan2 would return an angle for them without a report.
    if (y.value() == 0 && x.value() == 0)
        return report("atan2", MathErrorKind::Domain, nan(false));
    return std::atan2(y.value(), x.value());
}
