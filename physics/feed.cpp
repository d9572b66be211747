// Feed efficiencies through Boost's quadrature and minimisation.
#include "physics/feed.h"

#include "physics/constants.h"

#include <boost/math/quadrature/gauss_kronrod.hpp>
#include <boost/math/tools/minima.hpp>

#include <cmath>
#include <limits>

double rimHalfAngle(double fd)
{
    return 2 * std::atan(1 / (4 * fd));
}

double qOfBeamwidth(double beamwidth10Degrees)
{
    // Solves 10·q·log10(cos(half the beamwidth)) = −10 for q: 120° gives cos 60° = 0.5 and q =
    // 3.32. The beamwidth must lie between 0° and 180°, both excluded.
    return -1 / std::log10(std::cos(beamwidth10Degrees / 2 * kPi / 180));
}

FeedEfficiency feedEfficiency(double q, double fd)
{
    FeedEfficiency e;
    e.halfAngle = rimHalfAngle(fd);
    e.rimLit = fd > kShallowestLitFd;
    // Nothing past 90° counts: the pattern is zero there.
    const double lit = std::min(e.halfAngle, kPi / 2);
    e.spillover = 1 - std::pow(std::cos(lit), q + 1);
    const double amplitude = std::sqrt(2 * (q + 1));
    // The integral runs over field, not power, hence the exponent q/2 and the square root of the
    // gain 2·(q + 1).
    const double integral = boost::math::quadrature::gauss_kronrod<double, 61>::integrate(
        [q, amplitude](double t) { return amplitude * std::pow(std::cos(t), q / 2) * std::tan(t / 2); }, 0, lit, 15,
        1e-10, &e.integrationError);
    const double cot = 1 / std::tan(e.halfAngle / 2);
    e.aperture = cot * cot * integral * integral;
    e.integrationError *= 2 * cot * cot * integral;
    e.illumination = e.aperture / e.spillover;
    // The rim lies 1 + 1/(16·(f/D)²) times as far from the focus as the vertex: 1.25 times, or
    // 1.94 dB, at f/D 0.5.
    const double pathLoss = 20 * std::log10(1 + 1 / (16 * fd * fd));
    e.edgeTaperDb
        = e.rimLit ? 10 * q * std::log10(std::cos(e.halfAngle)) - pathLoss : -std::numeric_limits<double>::infinity();
    return e;
}

std::optional<double> bestFd(double q)
{
    constexpr double kDeepest = kShallowestLitFd * (1 + 1e-9);
    // ε_ap has one maximum in f/D; 24 bits are 1e-5 of the range's scale and more.
    const double found = boost::math::tools::brent_find_minima([q](double f) { return -feedEfficiency(q, f).aperture; },
                                                               kDeepest, kShallowestSearchedFd, 24)
                             .first;
    // A search that ends at its own bound found the bound, not a maximum: a feed too wide for
    // any lit dish, or one so narrow that its optimum lies beyond, or a q past the arithmetic.
    constexpr double kAtABound = 1e-3;
    if (!(found - kShallowestLitFd > kAtABound && kShallowestSearchedFd - found > kAtABound))
        return std::nullopt;
    return found;
}

double blockageFactor(double blockage, double diameter)
{
    // A blockage of a tenth of the diameter leaves (1 − 0.01)² = 0.98.
    const double ratio = blockage / diameter;
    return (1 - ratio * ratio) * (1 - ratio * ratio);
}
