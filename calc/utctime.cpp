// UTC times read from the texts the record, its readings and the feeds write, calendar-checked,
// and written back the record's way.
#include "calc/utctime.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <string_view>

namespace {

// "YYYY-MM-DDTHH:MM", then ":SS" where `seconds`, then "Z".
std::optional<UtcTime> readIso(const std::string &text, bool seconds)
{
    // The lengths count the whole of each form: 17 for "2025-02-16T10:00Z", 20 once ":30" is
    // added.
    const std::size_t length = seconds ? 20 : 17;
    // The size is tested first, since the tests after it index into the text and a shorter one has
    // no such places.
    if (text.size() != length || text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':'
        || (seconds && text[16] != ':') || text.back() != 'Z')
        return std::nullopt;
    // Both forms share this list. `length - 1` is the place of the "Z", so at length 17 the places
    // 17 and 18 drop out, and at length 20 they are tested as the seconds.
    for (const std::size_t at : {0, 1, 2, 3, 5, 6, 8, 9, 11, 12, 14, 15, 17, 18}) {
        if (at < length - 1 && (text[at] < '0' || text[at] > '9'))
            return std::nullopt;
    }
    // Relies on the digit check above, as it subtracts '0' without looking. Four digits at most
    // cannot overflow an int.
    const auto digits = [&text](std::size_t at, std::size_t count) {
        int value = 0;
        for (std::size_t i = at; i < at + count; ++i)
            value = value * 10 + (text[i] - '0');
        return value;
    };
    UtcTime time{digits(0, 4), digits(5, 2), digits(8, 2), digits(11, 2), digits(14, 2), seconds ? digits(17, 2) : 0};
    using namespace std::chrono;
    const year_month_day date{year(time.year), month(unsigned(time.month)), day(unsigned(time.day))};
    // The calendar refuses 2025-02-30 but sets no such limits on the year, so the range stands
    // here. A leap second, written ":60", is refused too.
    if (!date.ok() || time.year < 1900 || time.year > 2199 || time.hour > 23 || time.minute > 59 || time.second > 59)
        return std::nullopt;
    return time;
}

} // namespace

std::optional<UtcTime> readUtcTime(const std::string &text)
{
    return readIso(text, false);
}

std::optional<UtcTime> readReadingTime(const std::string &text)
{
    // The two forms differ in length, so a text fits one at most and the order of the tries does
    // not matter.
    if (std::optional<UtcTime> time = readIso(text, false))
        return time;
    return readIso(text, true);
}

// Scans the date, hour and minute, then eats the rest from the front: seconds, fraction, offset.
// Each step leaves what it does not know, and the last branch refuses what is left over. Unlike
// readIso, it sets no range for the year.
std::optional<UtcTime> readFeedTime(const std::string &text)
{
    UtcTime t;
    char separator = 0;
    int consumed = 0;
    // %n stores how far the scan came and is not counted among the six results, so `consumed` is
    // used only after all six have matched.
    if (std::sscanf(text.c_str(), "%4d-%2d-%2d%c%2d:%2d%n", &t.year, &t.month, &t.day, &separator, &t.hour, &t.minute,
                    &consumed)
            != 6
        || (separator != 'T' && separator != ' '))
        return std::nullopt;
    using namespace std::chrono;
    // %2d also takes a sign, so the hour and minute need their lower bounds as well.
    if (!year_month_day{year(t.year), month(unsigned(t.month)), day(unsigned(t.day))}.ok() || t.hour < 0 || t.hour > 23
        || t.minute < 0 || t.minute > 59)
        return std::nullopt;
    std::string_view rest = std::string_view(text).substr(std::size_t(consumed));
    const auto digitsFirst = [&rest](std::size_t most) {
        std::size_t n = 0;
        while (n < rest.size() && n < most && std::isdigit(static_cast<unsigned char>(rest[n])))
            ++n;
        return n;
    };
    // Two digits at most go as seconds: in "12:00:000" the third zero stays in `rest` and is
    // refused below. A fraction is looked for only behind the seconds.
    if (!rest.empty() && rest.front() == ':') {
        rest.remove_prefix(1);
        rest.remove_prefix(digitsFirst(2));
        if (!rest.empty() && rest.front() == '.') {
            rest.remove_prefix(1);
            rest.remove_prefix(digitsFirst(rest.size()));
        }
    }
    long long offsetMinutes = 0;
    if (rest == "Z" || rest.empty()) {
    } else if (rest.front() == '+' || rest.front() == '-') {
        const int sign = rest.front() == '+' ? 1 : -1;
        rest.remove_prefix(1);
        int hours = 0;
        int minutes = 0;
        const std::string offset(rest);
        // The length picks the form. sscanf alone would skip a blank or take a second sign, so
        // all_of lets only digits and colons through: "+-5" fails there.
        if (!((offset.size() == 5 && std::sscanf(offset.c_str(), "%2d:%2d", &hours, &minutes) == 2 && offset[2] == ':')
              || (offset.size() == 4 && std::sscanf(offset.c_str(), "%2d%2d", &hours, &minutes) == 2)
              || (offset.size() == 2 && std::sscanf(offset.c_str(), "%2d", &hours) == 1))
            || !std::all_of(offset.begin(), offset.end(),
                            [](char c) { return std::isdigit(static_cast<unsigned char>(c)) || c == ':'; })
            || hours > 14 || minutes > 59)
            return std::nullopt;
        offsetMinutes = sign * (hours * 60LL + minutes);
    } else {
        return std::nullopt;
    }
    // Subtracting in seconds carries the offset across midnight and month ends:
    // 2025-03-01T02:00+08:00 loses 480 minutes and becomes 2025-02-28 18:00.
    const UtcTime utc = utcFromUnixSeconds(unixSeconds(t) - offsetMinutes * 60);
    return UtcTime{utc.year, utc.month, utc.day, utc.hour, utc.minute, 0};
}

std::string reportTime(const UtcTime &time)
{
    char text[48];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d @ %02d:%02d", time.year, time.month, time.day, time.hour,
                  time.minute);
    return text;
}

// A year outside 1900 to 2199 is written all the same, but readUtcTime would not take it back.
std::string isoTime(const UtcTime &time)
{
    char text[48];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02dZ", time.year, time.month, time.day, time.hour,
                  time.minute);
    return text;
}

std::string isoTimeWithSeconds(const UtcTime &time)
{
    char text[48];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02dZ", time.year, time.month, time.day, time.hour,
                  time.minute, time.second);
    return text;
}

UtcTime utcNowToTheSecond()
{
    using namespace std::chrono;
    return utcFromUnixSeconds(duration_cast<seconds>(system_clock::now().time_since_epoch()).count());
}

UtcTime utcNow()
{
    using namespace std::chrono;
    // Floored to the minute before the conversion, so 10:00:59 gives 10:00 with its seconds at 0.
    return utcFromUnixSeconds(duration_cast<seconds>(floor<minutes>(system_clock::now()).time_since_epoch()).count());
}
