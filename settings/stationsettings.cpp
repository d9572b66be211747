// [STATION] LOCATOR, DISH_MM and SUN_DEG.
#include "settings/stationsettings.h"

namespace {

constexpr const char *kSection = "STATION";

} // namespace

StationSettings readStation(const IniFile &file)
{
    return {file.readString(kSection, "LOCATOR", ""), file.readString(kSection, "DISH_MM", ""),
            file.readString(kSection, "SUN_DEG", "")};
}

void writeStation(IniFile &file, const StationSettings &station)
{
    file.writeString(kSection, "LOCATOR", station.locator);
    file.writeString(kSection, "DISH_MM", station.dishMm);
    // Most stations keep the radio sun's size: the key is written once one is chosen.
    if (!station.sunDeg.empty() || !file.readString(kSection, "SUN_DEG", "").empty())
        file.writeString(kSection, "SUN_DEG", station.sunDeg);
}
