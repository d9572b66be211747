// [STATION] LOCATOR and DISH_MM.
#include "settings/stationsettings.h"

namespace {

constexpr const char *kSection = "STATION";

} // namespace

StationSettings readStation(const IniFile &file)
{
    return {file.readString(kSection, "LOCATOR", ""), file.readString(kSection, "DISH_MM", "")};
}

void writeStation(IniFile &file, const StationSettings &station)
{
    file.writeString(kSection, "LOCATOR", station.locator);
    file.writeString(kSection, "DISH_MM", station.dishMm);
}
