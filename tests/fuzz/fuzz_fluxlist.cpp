// The flux list reader on any text: a message or a list of whole numbers, never a crash.
#include "calc/fluxinterpolation.h"
#include "calc/fluxlist.h"
#include "fuzzcheck.h"

#include <cmath>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char *>(data), size);
    const Outcome<FluxList> outcome = readFluxList(text);
    if (const auto *message = std::get_if<CheckMessage>(&outcome)) {
        FUZZ_CHECK(!message->text.empty());
        return 0;
    }
    const FluxList &list = std::get<FluxList>(outcome);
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
    return 0;
}
