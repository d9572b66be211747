// Number formatting and format texts.
#include "runtime/formatting.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <optional>

namespace {

// |value|·10^decimals rounded to a whole number, ties to even, from the exact binary value:
// the 53-bit significand times 5^decimals is below 2^63 up to four decimals, so the product
// and the shift are exact in 64-bit integers on every machine. Nothing when it does not fit.
std::optional<std::uint64_t> scaledWhole(double value, int decimals)
{
    if (decimals < 0 || decimals > 4)
        return std::nullopt;
    int exponent = 0;
    const double fraction = std::frexp(std::fabs(value), &exponent);
    const auto significand = static_cast<std::uint64_t>(std::ldexp(fraction, 53));
    std::uint64_t product = significand;
    for (int i = 0; i < decimals; ++i)
        product *= 5;
    const int shift = exponent - 53 + decimals; // value·10^decimals = product·2^shift
    if (shift >= 0) {
        if (product != 0 && shift >= std::countl_zero(product))
            return std::nullopt;
        return product << shift;
    }
    if (shift <= -64)
        return 0; // below 2^-1
    const int right = -shift;
    const std::uint64_t whole = product >> right;
    const std::uint64_t rest = product & ((std::uint64_t(1) << right) - 1);
    const std::uint64_t half = std::uint64_t(1) << (right - 1);
    return rest > half || (rest == half && (whole & 1) != 0) ? whole + 1 : whole;
}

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

void appendFixedDecimals(std::string &line, double value, int decimals)
{
    if (std::isinf(value)) {
        line += std::signbit(value) ? "-INF" : "+INF";
        return;
    }
    if (std::isnan(value)) {
        line += std::signbit(value) ? "-NAN" : "+NAN";
        return;
    }
    if (const std::optional<std::uint64_t> whole = scaledWhole(value, decimals)) {
        // The digits with at least one before the point, the point put in; "-" for -0 too.
        char digits[24];
        const char *end = std::to_chars(digits, digits + sizeof digits, *whole).ptr;
        const auto length = static_cast<std::size_t>(end - digits);
        const auto after = static_cast<std::size_t>(decimals);
        if (std::signbit(value))
            line += '-';
        if (length <= after) {
            line += '0';
            if (after > 0)
                line += '.';
            line.append(after - length, '0');
            line.append(digits, length);
            return;
        }
        line.append(digits, length - after);
        if (after > 0) {
            line += '.';
            line.append(end - after, after);
        }
        return;
    }
    // A sign, 309 digits of the largest double, the point and up to nine decimals. to_chars
    // rounds the exact binary value as "%.*f" does, ties to even.
    char text[330];
    const auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, decimals);
    line.append(text, static_cast<std::size_t>(result.ptr - text));
}

std::string fixedDecimals(double value, int decimals)
{
    std::string text;
    appendFixedDecimals(text, value, decimals);
    return text;
}

std::string oneDecimal(double value)
{
    return fixedDecimals(value, 1);
}

std::string twoDecimals(double value)
{
    return fixedDecimals(value, 2);
}

std::string shortestText(double value)
{
    char text[32];
    const auto result = std::to_chars(text, text + sizeof text, value);
    return std::string(text, result.ptr);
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

std::string russianCount(long long count, const char *one, const char *few, const char *many)
{
    const long long tens = count % 100;
    const long long units = count % 10;
    const char *word = tens >= 11 && tens <= 14 ? many : units == 1 ? one : units >= 2 && units <= 4 ? few : many;
    return std::to_string(count) + " " + word;
}
