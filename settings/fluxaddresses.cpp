// [URL] SOLAR_FLUX and SOLAR_FLUX_FEED.
#include "settings/fluxaddresses.h"

// The values follow the struct's member order, feed before list; reordering the members would
// silently swap the addresses.
FluxAddresses readFluxAddresses(const IniFile &file)
{
    return {file.readString("URL", "SOLAR_FLUX_FEED", ZORVAN_SOLAR_FLUX_FEED_URL),
            file.readString("URL", "SOLAR_FLUX", defaultFluxListAddress())};
}

std::string defaultFluxListAddress()
{
    return ZORVAN_SOLAR_FLUX_URL;
}
