// Two-decimal formatting.
#include "runtime/formatting.h"

#include <cmath>
#include <cstdio>

std::string twoDecimals(double value)
{
    if (std::isinf(value))
        return std::signbit(value) ? "-INF" : "+INF";
    if (std::isnan(value))
        return std::signbit(value) ? "-NAN" : "+NAN";
    // A sign, 309 digits of the largest double, the point and two decimals.
    char text[320];
    const int length = std::snprintf(text, sizeof text, "%.2f", value);
    return std::string(text, static_cast<std::size_t>(length));
}

std::string withTwoDecimals(std::string_view format, double value)
{
    constexpr std::string_view placeholder = "%.2f";
    const std::size_t at = format.find(placeholder);
    std::string line(format.substr(0, at));
    if (at == std::string_view::npos)
        return line;
    line += twoDecimals(value);
    line += format.substr(at + placeholder.size());
    return line;
}
