// The drift's profile f(x) = ∫∫ over the disc of exp(−4 ln 2·((x − u)² + v²)/H²), the v integral
// in closed form by erf, the u integral by Gauss–Kronrod.
#include "physics/sundrift.h"

#include <boost/math/quadrature/gauss_kronrod.hpp>
#include <boost/math/tools/roots.hpp>

#include <cmath>

namespace {

double profile(double x, double beamwidth, double radius)
{
    const double k = 4 * std::log(2.0) / (beamwidth * beamwidth);
    return boost::math::quadrature::gauss_kronrod<double, 61>::integrate(
        [x, k, radius](double u) {
            const double half = std::sqrt(std::max(radius * radius - u * u, 0.0));
            return std::exp(-k * (x - u) * (x - u)) * std::erf(std::sqrt(k) * half);
        },
        -radius, radius, 15, 1e-12);
}

// Where a falling function crosses zero between `low` and `high`, to 40 bits.
template <typename F> double crossing(F f, double low, double high)
{
    boost::math::tools::eps_tolerance<double> tolerance(40);
    std::uintmax_t iterations = 200;
    const auto [from, to] = boost::math::tools::bisect(f, low, high, tolerance, iterations);
    return (from + to) / 2;
}

} // namespace

double driftWidthDeg(double beamwidthDeg, double sunDiameterDeg)
{
    const double radius = sunDiameterDeg / 2;
    if (!(radius > 0))
        return beamwidthDeg;
    const double half = profile(0, beamwidthDeg, radius) / 2;
    // The half lies within a beamwidth and a disc of the centre.
    return 2
           * crossing([&](double x) { return profile(x, beamwidthDeg, radius) - half; }, 0.0,
                      beamwidthDeg + sunDiameterDeg);
}

std::optional<double> beamwidthOfDriftDeg(double driftWidthDeg, double sunDiameterDeg)
{
    // A beam of no width sees the disc on and off as it passes: a drift as wide as the disc,
    // the narrowest any beam draws.
    if (!(driftWidthDeg > sunDiameterDeg))
        return std::nullopt;
    // The drift widens with the beam, and is never narrower than it. Below a fiftieth of the
    // disc no dish's beam lies, and the quadrature would have to resolve it.
    const double narrowestBeam = sunDiameterDeg / 50;
    const auto excess = [&](double beam) { return driftWidthDeg - ::driftWidthDeg(beam, sunDiameterDeg); };
    if (!(excess(narrowestBeam) > 0))
        return narrowestBeam;
    return crossing(excess, narrowestBeam, driftWidthDeg);
}
