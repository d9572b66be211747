// UTC to TT through ERFA's leap-second table.
#include "physics/erfadates.h"

#include <erfa.h>
#include <erfam.h>

ErfaDates erfaDates(const UtcTime &when, double offsetSeconds)
{
    ErfaDates dates;
    eraDtf2d("UTC", when.year, when.month, when.day, when.hour, when.minute, when.second, &dates.utc1, &dates.utc2);
    // The offset goes into the small part, the fraction of the day, where a double loses least of
    // it.
    dates.utc2 += offsetSeconds / ERFA_DAYSEC;
    double tai1 = 0;
    double tai2 = 0;
    // TAI is the step between: leap seconds come in here, then a fixed 32.184 s.
    eraUtctai(dates.utc1, dates.utc2, &tai1, &tai2);
    eraTaitt(tai1, tai2, &dates.tt1, &dates.tt2);
    return dates;
}
