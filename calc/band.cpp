// Frequencies grouped into bands from the lowest up.
#include "calc/band.h"

#include "calc/fieldnumber.h"
#include "runtime/formatting.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

std::vector<Band> bandsOf(std::vector<double> mhz)
{
    std::sort(mhz.begin(), mhz.end());
    std::vector<Band> bands;
    for (const double f : mhz) {
        if (!bands.empty() && bands.back().holds(f))
            continue;
        // To the MHz, unless that is more than the band's width away (below 10 MHz).
        Band band{std::round(f)};
        bands.push_back(band.holds(f) ? band : Band{f});
    }
    return bands;
}

std::string bandName(const Band &band)
{
    if (band.centreMhz == std::round(band.centreMhz))
        return fixedDecimals(band.centreMhz, 0);
    char text[32];
    std::snprintf(text, sizeof text, "%.6g", band.centreMhz);
    return text;
}

std::optional<CheckMessage> readBand(const std::string &text, Band &band)
{
    return readNumberIn(text, 0, 1e6, false, "帯域は MHz で 0 より大きく 1000000 までの数にしてください",
                        band.centreMhz);
}
