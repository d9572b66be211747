// UTC calendar times against seconds.
#include "physics/utc.h"

#include <chrono>

// Converts between calendar fields and seconds since 1970 through std::chrono's day count, giving
// each day exactly 86400 seconds, so leap seconds have no place in it.
long long unixSeconds(const UtcTime &time)
{
    using namespace std::chrono;
    const sys_days date{year(time.year) / month(unsigned(time.month)) / day(unsigned(time.day))};
    return date.time_since_epoch().count() * 86400LL + time.hour * 3600LL + time.minute * 60LL + time.second;
}

UtcTime utcFromUnixSeconds(long long seconds)
{
    using namespace std::chrono;
    const sys_seconds moment{std::chrono::seconds(seconds)};
    // Rounds down, not toward zero: −1 gives 1969-12-31 23:59:59, with no negative clock fields.
    const auto today = floor<days>(moment);
    const year_month_day date{today};
    const hh_mm_ss clock{moment - today};
    return {int(date.year()),           int(unsigned(date.month())),  int(unsigned(date.day())),
            int(clock.hours().count()), int(clock.minutes().count()), int(clock.seconds().count())};
}
