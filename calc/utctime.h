// UTC times as the G/T record and its readings write them.
#pragma once

#include "physics/utc.h"

#include <optional>
#include <string>

// "2025-02-16T10:00Z", a real date and time; nothing for any other text.
std::optional<UtcTime> readUtcTime(const std::string &text);

// A reading's time: "2025-02-16T10:00Z" or, with its seconds, "2025-02-16T10:00:30Z".
std::optional<UtcTime> readReadingTime(const std::string &text);

// A time as the flux feed writes it: "2025-03-08T12:00:00" or "2025-03-08 12:00:00", with a Z
// or an offset from UTC ("+08:00", "-0500"), which is taken away; seconds and fractions passed
// over. Nothing for a date the calendar has not ("Feb 30") or anything after the time that is
// no offset.
std::optional<UtcTime> readFeedTime(const std::string &text);

// "2025-02-16 @ 10:00"
std::string reportTime(const UtcTime &time);

// "2025-02-16T10:00Z", as readUtcTime reads it; the seconds are left out.
std::string isoTime(const UtcTime &time);

// "2025-02-16T10:00:30Z", as readReadingTime reads it.
std::string isoTimeWithSeconds(const UtcTime &time);

// The time now, from the system clock, to the minute.
UtcTime utcNow();
// The same to the second, for what follows the clock.
UtcTime utcNowToTheSecond();
