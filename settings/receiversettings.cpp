// [RECEIVER] read and written key by key.
#include "settings/receiversettings.h"

#include <array>
#include <utility>

namespace {

constexpr const char *kSection = "RECEIVER";

// The pointers are to const strings where Settings is const, so one table serves both the reading
// and the writing.
template <typename Settings> auto keysOf(Settings &s)
{
    return std::to_array<std::pair<const char *, decltype(&s.address)>>(
        {{"ADDRESS", &s.address}, {"FREQ", &s.skyMhz}, {"LO", &s.loMhz}, {"RATE", &s.rateHz}, {"GAIN", &s.gainDb}});
}

} // namespace

ReceiverSettings readReceiverSettings(const IniFile &file)
{
    ReceiverSettings settings;
    for (const auto &[key, value] : keysOf(settings))
        *value = file.readString(kSection, key, "");
    return settings;
}

void writeReceiverSettings(IniFile &file, const ReceiverSettings &settings)
{
    for (const auto &[key, value] : keysOf(settings)) {
        // An emptied field still overwrites a stored value: GAIN=20 becomes "GAIN=". Where the
        // file has no value either, nothing is written.
        if (!value->empty() || !file.readString(kSection, key, "").empty())
            file.writeString(kSection, key, *value);
    }
}
