// The times on any text: a real date and time or nothing, and what is read writes back as it
// was read.
#include "calc/utctime.h"
#include "fuzzcheck.h"

#include <cstdint>

namespace {

bool realDate(const UtcTime &t)
{
    // February stands at 29; the comparison below lowers it to 28 outside leap years, so 1900 gets
    // 28 and 2000 gets 29.
    constexpr int kDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (t.year % 4 == 0 && t.year % 100 != 0) || t.year % 400 == 0;
    // The month is tested before it indexes kDays, and && stops there, so month 0 or 13 never
    // reads outside the array.
    return t.month >= 1 && t.month <= 12 && t.day >= 1 && t.day <= (t.month == 2 && !leap ? 28 : kDays[t.month - 1])
           && t.hour >= 0 && t.hour < 24 && t.minute >= 0 && t.minute < 60 && t.second >= 0 && t.second < 60;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char *>(data), size);
    if (const std::optional<UtcTime> time = readUtcTime(text)) {
        // This reader must give second 0, while readReadingTime below may give seconds and goes
        // back through isoTimeWithSeconds.
        FUZZ_CHECK(realDate(*time) && time->second == 0);
        const std::optional<UtcTime> again = readUtcTime(isoTime(*time));
        FUZZ_CHECK(again && unixSeconds(*again) == unixSeconds(*time));
    }
    if (const std::optional<UtcTime> time = readReadingTime(text)) {
        FUZZ_CHECK(realDate(*time));
        const std::optional<UtcTime> again = readReadingTime(isoTimeWithSeconds(*time));
        FUZZ_CHECK(again && unixSeconds(*again) == unixSeconds(*time));
    }
    return 0;
}
