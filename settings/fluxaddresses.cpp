// [URL] SOLAR_FLUX and SOLAR_FLUX_FEED.
#include "settings/fluxaddresses.h"

FluxAddresses readFluxAddresses(const IniFile &file)
{
    const std::optional<std::string> unreadable = file.unreadable();
    // readString itself falls back to the defaults; the notice only says so. A key with nothing
    // after its "=" reads as empty, not as the default.
    return {file.readString("URL", "SOLAR_FLUX_FEED", ZORVAN_SOLAR_FLUX_FEED_URL),
            file.readString("URL", "SOLAR_FLUX", defaultFluxListAddress()),
            unreadable ? *unreadable + "。太陽電波フラックスは既定のアドレスから読みます" : std::string()};
}

std::string defaultFluxListAddress()
{
    return ZORVAN_SOLAR_FLUX_URL;
}
