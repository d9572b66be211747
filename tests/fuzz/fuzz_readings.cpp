// The readings CSV on any text: a message of a line's length with no control character in it,
// or readings within the cap whose times, where given, read.
#include "calc/seriescsv.h"
#include "calc/utctime.h"
#include "fuzzcheck.h"

#include <algorithm>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char *>(data), size);
    const Outcome<std::vector<SeriesReading>> read = readSeriesCsv(text, "r.csv");
    if (const auto *message = std::get_if<CheckMessage>(&read)) {
        FUZZ_CHECK(!message->text.empty() && message->text.size() < 1000);
        FUZZ_CHECK(std::none_of(message->text.begin(), message->text.end(),
                                [](char c) { return static_cast<unsigned char>(c) < 0x20; }));
        return 0;
    }
    const std::vector<SeriesReading> &readings = std::get<std::vector<SeriesReading>>(read);
    FUZZ_CHECK(!readings.empty() && readings.size() <= kMaxSeriesReadings);
    for (const SeriesReading &reading : readings)
        FUZZ_CHECK(reading.time.empty() || readReadingTime(reading.time));
    return 0;
}
