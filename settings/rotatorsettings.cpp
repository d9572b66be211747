// [ROTATOR] read and written key by key.
#include "settings/rotatorsettings.h"

#include <array>
#include <utility>

namespace {

constexpr const char *kSection = "ROTATOR";

// One table for both directions: a const Settings yields pointers to const strings, a plain one
// pointers that can be assigned through. New keys are added to the section in this order.
template <typename Settings> auto keysOf(Settings &s)
{
    return std::to_array<std::pair<const char *, decltype(&s.host)>>({{"HOST", &s.host},
                                                                      {"PORT", &s.port},
                                                                      {"MODEL", &s.model},
                                                                      {"DEVICE", &s.device},
                                                                      {"SPEED", &s.speed},
                                                                      {"MIN_EL", &s.minElevation},
                                                                      {"PARK_AZ", &s.parkAzimuth},
                                                                      {"PARK_EL", &s.parkElevation},
                                                                      {"TOLERANCE", &s.tolerance},
                                                                      {"SLEW", &s.slew}});
}

} // namespace

RotatorSettings readRotatorSettings(const IniFile &file)
{
    RotatorSettings settings;
    // Each value points into settings, so this fills its fields; a missing key leaves an empty
    // string.
    for (const auto &[key, value] : keysOf(settings))
        *value = file.readString(kSection, key, "");
    return settings;
}

void writeRotatorSettings(IniFile &file, const RotatorSettings &settings)
{
    // Each writeString replaces the file on its own, so an Exception part way leaves the earlier
    // keys stored and the later ones as they were.
    for (const auto &[key, value] : keysOf(settings)) {
        // Clearing PORT where the file has PORT=4533 writes "PORT="; with no value on either side
        // the key is skipped.
        if (!value->empty() || !file.readString(kSection, key, "").empty())
            file.writeString(kSection, key, *value);
    }
}
