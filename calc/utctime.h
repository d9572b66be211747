// A moment in UTC to the minute, as the G/T record gives it.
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
};

// "2025-02-16T10:00Z", a real date and time; nothing for any other text.
std::optional<UtcTime> readUtcTime(const std::string &text);

// "2025-02-16 @ 10:00"
std::string reportTime(const UtcTime &time);

// "2025-02-16T10:00Z", as readUtcTime reads it.
std::string isoTime(const UtcTime &time);

// The time now, from the system clock.
UtcTime utcNow();
