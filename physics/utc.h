// A moment in UTC to the second, and seconds since 1970 for spans and means of times.
#pragma once

struct UtcTime
{
    int year = 2000;
    int month = 1;
    int day = 1;
    int hour = 0;
    int minute = 0;
    int second = 0;
};

long long unixSeconds(const UtcTime &time);
UtcTime utcFromUnixSeconds(long long seconds);
