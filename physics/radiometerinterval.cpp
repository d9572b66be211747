// Quantiles over a low-discrepancy set: deterministic, and closer than as many random draws.
#include "physics/radiometerinterval.h"

#include <boost/math/special_functions/erf.hpp>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace {

constexpr int kDraws = 16384;

// The index's radical inverse in the base: Halton's sequence, in (0, 1) from index 1.
double radicalInverse(int index, int base)
{
    double result = 0;
    double scale = 1.0 / base;
    for (; index > 0; index /= base, scale /= base)
        result += (index % base) * scale;
    return result;
}

double standardNormal(double u)
{
    return std::sqrt(2.0) * boost::math::erf_inv(2 * u - 1);
}

} // namespace

DecibelInterval radiometerInterval95(double y, double bandwidthTimesSeconds, double fluxError)
{
    const double spread = 1 / std::sqrt(bandwidthTimesSeconds);
    std::vector<double> ratios;
    ratios.reserve(kDraws);
    for (int i = 1; i <= kDraws; ++i) {
        const double sun = y * (1 + spread * standardNormal(radicalInverse(i, 2)));
        const double cold = 1 + spread * standardNormal(radicalInverse(i, 3));
        const double flux = 1 + fluxError * standardNormal(radicalInverse(i, 5));
        // A reading or a flux at or below nothing measures nothing: the lowest end.
        ratios.push_back(cold > 0 && flux > 0 ? (sun / cold - 1) / ((y - 1) * flux)
                                              : -std::numeric_limits<double>::infinity());
    }
    std::sort(ratios.begin(), ratios.end());
    const double low = ratios[std::size_t(0.025 * kDraws)];
    const double high = ratios[std::size_t(0.975 * kDraws)];
    return {low > 0 ? -10 * std::log10(low) : std::numeric_limits<double>::infinity(),
            high > 0 ? 10 * std::log10(high) : -std::numeric_limits<double>::infinity()};
}
