// Number formatting and format texts.
#include "runtime/formatting.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace {

std::string replaced(std::string_view format, std::string_view placeholder, std::string_view text)
{
    const std::size_t at = format.find(placeholder);
    std::string line(format.substr(0, at));
    if (at == std::string_view::npos)
        return line;
    line += text;
    line += format.substr(at + placeholder.size());
    return line;
}

} // namespace

std::string fixedDecimals(double value, int decimals)
{
    if (std::isinf(value))
        return std::signbit(value) ? "-INF" : "+INF";
    if (std::isnan(value))
        return std::signbit(value) ? "-NAN" : "+NAN";
    // A sign, 309 digits of the largest double, the point and up to nine decimals. to_chars
    // rounds the exact binary value as "%.*f" does, ties to even, and is much faster.
    char text[330];
    const auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, decimals);
    return std::string(text, static_cast<std::size_t>(result.ptr - text));
}

std::string twoDecimals(double value)
{
    return fixedDecimals(value, 2);
}

std::string fillIn(std::string_view format, double value)
{
    return replaced(format, "%.2f", twoDecimals(value));
}

std::string fillIn(std::string_view format, std::int32_t value)
{
    char text[16];
    const auto result = std::to_chars(text, text + sizeof text, value);
    return replaced(format, "%d", std::string_view(text, static_cast<std::size_t>(result.ptr - text)));
}

std::string fillIn(std::string_view format, std::string_view text)
{
    return replaced(format, "%s", text);
}
