// The block doubled until its bins are fine enough for the span, then the span's bins counted.
#include "physics/iqspan.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

constexpr double kBinsInSpan = 16;
constexpr std::size_t kShortestBlock = 1024;
constexpr std::size_t kLongestBlock = 65536;
// The DC bin and as many on either side, where the dongle's offset and its 1/f noise sit.
constexpr long kDcBins = 2;

} // namespace

IqSpanLayout iqSpanLayout(double sampleRateHz, const IqSpan &span)
{
    IqSpanLayout layout;
    layout.blockLength = kShortestBlock;
    while (layout.blockLength < kLongestBlock && sampleRateHz / double(layout.blockLength) > span.widthHz / kBinsInSpan)
        layout.blockLength *= 2;
    const double binHz = sampleRateHz / double(layout.blockLength);
    const long first = long(std::ceil((span.offsetHz - span.widthHz / 2) / binHz));
    const long last = long(std::floor((span.offsetHz + span.widthHz / 2) / binHz));
    const long n = long(layout.blockLength);
    for (long k = std::max(first, -n / 2); k <= std::min(last, n / 2 - 1); ++k) {
        if (std::abs(k) > kDcBins)
            layout.bins.push_back(std::size_t((k + n) % n));
    }
    layout.bandwidthHz = double(layout.bins.size()) * binHz;
    return layout;
}
