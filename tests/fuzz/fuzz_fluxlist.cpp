// The flux readers on any text, the text list or the JSON feed by its content: a message or a
// list of whole numbers, never a crash; and the flux at an hour of it.
#include "calc/fluxattime.h"
#include "calc/fluxfeed.h"
#include "calc/fluxinterpolation.h"
#include "fuzzcheck.h"

#include <cmath>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char *>(data), size);
    const Outcome<FluxFeed> outcome = readFluxSource(text);
    if (const auto *message = std::get_if<CheckMessage>(&outcome)) {
        FUZZ_CHECK(!message->text.empty());
        return 0;
    }
    const FluxList &list = std::get<FluxFeed>(outcome).list;
    FUZZ_CHECK(!list.observatories.empty());
    FUZZ_CHECK(!list.days.empty());
    for (const FluxDay &day : list.days) {
        for (const FluxRow &row : day.rows) {
            FUZZ_CHECK(row.mhz > 0);
            FUZZ_CHECK(row.values.size() == list.observatories.size());
            for (const std::optional<int> &value : row.values)
                FUZZ_CHECK(!value || *value >= 0);
        }
        for (std::size_t i = 0; i < list.observatories.size(); ++i) {
            for (const double mhz : {144.0, 1296.0, 10368.0}) {
                if (const std::optional<FluxEstimate> estimate = fluxAt(day, i, mhz))
                    FUZZ_CHECK(!std::isnan(estimate->flux) && estimate->flux >= 0);
            }
        }
        nearestObservatory(list, day, 1296, 12 * 60);
    }
    newestDayWithValues(list);
    const FluxAtTime at = fluxAtTime(list, 1296, 1739772000);
    FUZZ_CHECK(!at.spread || (std::isfinite(*at.spread) && *at.spread >= 0));
    return 0;
}
