// UTC times to the minute.
#include "calc/utctime.h"

#include <chrono>
#include <cstdio>

std::optional<UtcTime> readUtcTime(const std::string &text)
{
    UtcTime time;
    char zone = 0;
    char rest = 0;
    if (text.size() != 17
        || std::sscanf(text.c_str(), "%4d-%2d-%2dT%2d:%2d%c%c", &time.year, &time.month, &time.day, &time.hour,
                       &time.minute, &zone, &rest)
               != 6
        || zone != 'Z' || text[4] != '-' || text[7] != '-' || text[13] != ':')
        return std::nullopt;
    using namespace std::chrono;
    const year_month_day date{year(time.year), month(unsigned(time.month)), day(unsigned(time.day))};
    if (!date.ok() || time.year < 1900 || time.year > 2199 || time.hour > 23 || time.minute > 59 || time.hour < 0
        || time.minute < 0)
        return std::nullopt;
    return time;
}

std::string reportTime(const UtcTime &time)
{
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d @ %02d:%02d", time.year, time.month, time.day, time.hour,
                  time.minute);
    return text;
}

std::string isoTime(const UtcTime &time)
{
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02dZ", time.year, time.month, time.day, time.hour,
                  time.minute);
    return text;
}

UtcTime utcNow()
{
    using namespace std::chrono;
    const auto now = floor<minutes>(system_clock::now());
    const auto today = floor<days>(now);
    const year_month_day date{today};
    const hh_mm_ss clock{now - today};
    return {int(date.year()), int(unsigned(date.month())), int(unsigned(date.day())), int(clock.hours().count()),
            int(clock.minutes().count())};
}
