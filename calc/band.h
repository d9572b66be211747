// A band of the log: the frequencies within 5 % of its centre. The log's command and its window
// choose records by it alike.
#pragma once

#include "calc/outcome.h"

#include <optional>
#include <string>
#include <vector>

struct Band
{
    double centreMhz = 0;

    double lowMhz() const { return centreMhz * (1 - kHalfWidth); }
    double highMhz() const { return centreMhz * (1 + kHalfWidth); }
    bool holds(double mhz) const { return mhz >= lowMhz() && mhz <= highMhz(); }

    static constexpr double kHalfWidth = 0.05;
};

// The bands of the frequencies, lowest first: each the lowest frequency not yet in one, to the
// MHz, and the frequencies it holds.
std::vector<Band> bandsOf(std::vector<double> mhz);

// "1296", or "1.8" where the centre is no whole MHz.
std::string bandName(const Band &band);

// A band typed as its centre in MHz, above 0 and up to 1000000; the message otherwise.
std::optional<CheckMessage> readBand(const std::string &text, Band &band);
