// The field readers over floatWithin, and the figure behind a field the program filled in.
#include "calc/fieldnumber.h"

#include "runtime/conversions.h"
#include "runtime/formatting.h"

#include <cmath>

std::optional<CheckMessage> readNumberIn(const std::string &text, double low, double high, bool withLow,
                                         const std::string &message, double &value)
{
    const std::optional<double> read = floatWithin(text, low, high, withLow);
    if (!read)
        return CheckMessage{message};
    value = *read;
    return std::nullopt;
}

std::optional<CheckMessage> readNumberIn(const std::optional<std::string> &text, double low, double high, bool withLow,
                                         const std::string &message, std::optional<double> &value)
{
    value.reset();
    if (!text)
        return std::nullopt;
    double read = 0;
    if (std::optional<CheckMessage> problem = readNumberIn(*text, low, high, withLow, message, read))
        return problem;
    value = read;
    return std::nullopt;
}

std::optional<double> figureStillShown(const std::string &text, const std::optional<double> &figure)
{
    // A figure of no finite value is left to its text, which is read, and refused, as typed.
    if (!figure || !std::isfinite(*figure) || text != twoDecimals(*figure))
        return std::nullopt;
    return figure;
}
