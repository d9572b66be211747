// The bounds shared by the models' readers and the last word on their reports.
#include "calc/modelrange.h"

#include "physics/radio.h"
#include "runtime/formatting.h"

#include <cctype>
#include <string_view>

std::optional<std::string> dishTooSmall(double diameterMm, double mhz)
{
    const double smallest = kSmallestDishWavelengths * wavelengthMm(mhz);
    if (diameterMm >= smallest)
        return std::nullopt;
    // The bound in millimetres where it is one a dish can have.
    const std::string bound = smallest < 1e9 ? "（" + fixedDecimals(smallest, 1) + " mm）" : std::string();
    return "直径 " + fixedDecimals(diameterMm, 1) + " mm は波長の " + fixedDecimals(kSmallestDishWavelengths, 0) + " 倍"
           + bound + "より小さく、利得とビーム幅の式が成り立ちません";
}

std::optional<CheckMessage> unprintableFigures(const ReportLines &lines)
{
    // An interval's open lower end is the one infinity a report may name.
    constexpr std::string_view kOpenLowerEnd = "−INF";
    const CheckMessage unprintable{"この値の組み合わせでは数が求まりません"};
    for (const std::string &line : lines) {
        std::size_t digits = 0;
        for (const char c : line) {
            digits = std::isdigit(static_cast<unsigned char>(c)) ? digits + 1 : 0;
            if (digits > 15)
                return unprintable;
        }
        std::string open = line;
        for (std::size_t at = open.find(kOpenLowerEnd); at != std::string::npos; at = open.find(kOpenLowerEnd, at))
            open.erase(at, kOpenLowerEnd.size());
        if (open.find("NAN") != std::string::npos || open.find("INF") != std::string::npos)
            return unprintable;
    }
    return std::nullopt;
}
