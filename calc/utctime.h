// A moment in UTC to the second, as the G/T record and its readings give it.
#pragma once

#include <optional>
#include <string>

struct UtcTime
{
    int year = 2000;
    int month = 1;
    int day = 1;
    int hour = 0;
    int minute = 0;
    int second = 0;
};

// "2025-02-16T10:00Z", a real date and time; nothing for any other text.
std::optional<UtcTime> readUtcTime(const std::string &text);

// A reading's time: "2025-02-16T10:00Z" or, with its seconds, "2025-02-16T10:00:30Z".
std::optional<UtcTime> readReadingTime(const std::string &text);

// "2025-02-16 @ 10:00"
std::string reportTime(const UtcTime &time);

// "2025-02-16T10:00Z", as readUtcTime reads it; the seconds are left out.
std::string isoTime(const UtcTime &time);

// Seconds since 1970-01-01T00:00Z and back, for spans and means of times.
long long unixSeconds(const UtcTime &time);
UtcTime utcFromUnixSeconds(long long seconds);

// The time now, from the system clock, to the minute.
UtcTime utcNow();
