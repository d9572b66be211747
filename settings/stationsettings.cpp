// [STATION] LOCATOR, DISH_MM, SUN_DEG, NF_DB, LOSS_DB, COLD_AZ and COLD_EL.
#include "settings/stationsettings.h"

namespace {

constexpr const char *kSection = "STATION";

} // namespace

StationSettings readStation(const IniFile &file)
{
    return {file.readString(kSection, "LOCATOR", ""), file.readString(kSection, "DISH_MM", ""),
            file.readString(kSection, "SUN_DEG", ""), file.readString(kSection, "NF_DB", ""),
            file.readString(kSection, "LOSS_DB", ""), file.readString(kSection, "COLD_AZ", ""),
            file.readString(kSection, "COLD_EL", "")};
}

void writeStation(IniFile &file, const StationSettings &station)
{
    file.writeString(kSection, "LOCATOR", station.locator);
    file.writeString(kSection, "DISH_MM", station.dishMm);
    // Keys most stations leave empty are written once one is filled in, so that a file the
    // program saved keeps its few lines.
    const struct
    {
        const char *key;
        const std::string &value;
    } optionalKeys[] = {{"SUN_DEG", station.sunDeg},
                        {"NF_DB", station.noiseFigureDb},
                        {"LOSS_DB", station.lossDb},
                        {"COLD_AZ", station.coldAzimuth},
                        {"COLD_EL", station.coldElevation}};
    for (const auto &[key, value] : optionalKeys) {
        if (!value.empty() || !file.readString(kSection, key, "").empty())
            file.writeString(kSection, key, value);
    }
}
