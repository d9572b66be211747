// The bounds shared by the models' readers and the last word on their reports.
#include "calc/modelrange.h"

#include "physics/radio.h"
#include "runtime/formatting.h"

#include <cctype>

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
    for (const std::string &line : lines) {
        std::size_t digits = 0;
        for (const char c : line) {
            digits = std::isdigit(static_cast<unsigned char>(c)) ? digits + 1 : 0;
            if (digits > 15)
                return CheckMessage{"この値の組み合わせでは数が求まりません"};
        }
        // An interval's open lower end, "−INF", is the one infinity a report may name.
        std::string open = line;
        for (std::size_t at = open.find("−INF"); at != std::string::npos; at = open.find("−INF", at))
            open.erase(at, std::string("−INF").size());
        if (open.find("NAN") != std::string::npos || open.find("INF") != std::string::npos)
            return CheckMessage{"この値の組み合わせでは数が求まりません"};
    }
    return std::nullopt;
}
