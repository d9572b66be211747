// The points CSV on any text: a message of a line's length, or points within the cap, each a
// number where a column holds one.
#include "calc/dishfit.h"
#include "fuzzcheck.h"

#include <cmath>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char *>(data), size);
    const Outcome<PointTable> read = readPointsCsv(text, "p.csv");
    if (const auto *message = std::get_if<CheckMessage>(&read)) {
        FUZZ_CHECK(!message->text.empty() && message->text.size() < 1000);
        return 0;
    }
    const PointTable &table = std::get<PointTable>(read);
    FUZZ_CHECK(!table.points.empty() && table.points.size() <= kMaxFitPoints);
    for (const MeasuredPoint &point : table.points)
        FUZZ_CHECK(!std::isnan(point.x) && !std::isnan(point.y) && !std::isnan(point.value));
    return 0;
}
