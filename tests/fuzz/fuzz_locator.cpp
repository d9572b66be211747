// The locator on any text: a place on the Earth, or nothing; the written form reads as the
// same place, and the G/T record's check agrees with it.
#include "calc/gtrecord.h"
#include "calc/maidenhead.h"
#include "fuzzcheck.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char *>(data), size);
    const std::optional<GeoPosition> centre = locatorCentre(text);
    std::string kept;
    const std::optional<CheckMessage> problem = readLocator(text, kept);
    FUZZ_CHECK(!problem || !problem->text.empty());
    if (!centre)
        return 0;
    FUZZ_CHECK(centre->latitude > -90 && centre->latitude < 90);
    FUZZ_CHECK(centre->longitude > -180 && centre->longitude < 180);
    const std::optional<GeoPosition> again = locatorCentre(canonicalLocator(text));
    FUZZ_CHECK(again && again->latitude == centre->latitude && again->longitude == centre->longitude);
    return 0;
}
