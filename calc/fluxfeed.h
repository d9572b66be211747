// The flux as the space-weather service gives it: its JSON feed of reports (about 30 days) or
// its seven-day text list, told apart by their content, both read into one list.
#pragma once

#include "calc/fluxlist.h"

#include <string>
#include <string_view>
#include <vector>

struct FluxFeed
{
    FluxList list; // one column for each observatory at each time it reports
    bool json = false;
    int dropped = 0; // reports without a time, a name or details, or with a value no number
    std::vector<std::string>
        refused; // values of a quality other than "good": "Learmonth 2025-02-17 0500 UTC, 2695 MHz: suspect"
    // Observatories and times with two reports that differ, none of them taken:
    // "Penticton 2025-02-16 1700 UTC"
    std::vector<std::string> conflicting;
};

// The JSON feed: a list of reports, each with `time_tag` (UTC: "2025-03-08T12:00:00", a blank
// for the T, with or without Z), `common_name` and `details`, a list of `frequency` (MHz),
// `flux` (sfu, null or −1 for none) and `observed_quality`. Fields it does not know are passed
// over; a bad report is dropped and counted, never the whole feed; the same observatory's
// report repeated within 10 minutes with the same values counts once, and two of one time
// with other values are both left out and named. Dates are the calendar's, offsets from UTC
// taken away.
Outcome<FluxFeed> readFluxFeedJson(std::string_view text);

// The feed or the list, whichever the text is.
Outcome<FluxFeed> readFluxSource(std::string_view text);
