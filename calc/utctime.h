// UTC times as the G/T record and its readings write them.
#pragma once

#include "physics/utc.h"

#include <optional>
#include <string>

// "2025-02-16T10:00Z", a real date and time; nothing for any other text.
std::optional<UtcTime> readUtcTime(const std::string &text);

// A reading's time: "2025-02-16T10:00Z" or, with its seconds, "2025-02-16T10:00:30Z".
std::optional<UtcTime> readReadingTime(const std::string &text);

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
