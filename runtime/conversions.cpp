// Number reading: the grammar is checked by hand, the value is formed by the C library.
#include "runtime/conversions.h"

#include "runtime/checkedarithmetic.h"
#include "runtime/exceptions.h"

#include <cmath>
#include <cstdlib>

namespace {

// Turns field text into numbers along two separate paths. StrToFloat collects the digits and a
// power of ten for extendedFromDecimal, while StrToInt picks the base and passes the start index
// to readHexadecimal or readDecimal. positiveFloat and floatWithin wrap StrToFloat and turn its
// exceptions into an empty optional. A text is read whole or refused: characters left over raise
// EConvertError.
bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

int hexDigit(char c)
{
    if (isDigit(c))
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

[[noreturn]] void notAFloat(const std::string &text)
{
    throw EConvertError("'" + text + "' は浮動小数点数ではありません");
}

[[noreturn]] void notANumber(const std::string &text)
{
    throw EConvertError("'" + text + "' は数値ではありません");
}

// Exponent digits are taken only while the exponent so far is below this.
constexpr long kExponentLimit = 500;

// The index points just past the prefix, so a prefix with nothing behind it is refused.
std::int32_t readHexadecimal(const std::string &text, std::size_t i)
{
    if (i == text.size())
        notANumber(text);
    unsigned long long pattern = 0;
    for (; i < text.size(); ++i) {
        const int digit = hexDigit(text[i]);
        if (digit < 0)
            notANumber(text);
        pattern = pattern * 16 + static_cast<unsigned>(digit);
        // Tested after each digit, so the pattern stays within 36 bits before it is refused, and
        // leading zeros do no harm.
        if (pattern > 0xFFFFFFFFULL)
            notANumber(text);
    }
    // The 32-bit pattern read as a signed number: "$FFFFFFFF" is -1.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(pattern));
}

// Blanks after the number are refused here, unlike in StrToFloat.
std::int32_t readDecimal(const std::string &text, std::size_t i)
{
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    if (i == text.size())
        notANumber(text);
    long long magnitude = 0;
    for (; i < text.size(); ++i) {
        if (!isDigit(text[i]))
            notANumber(text);
        magnitude = magnitude * 10 + (text[i] - '0');
        // The limit is one above the largest positive value, so that "-2147483648" passes; the
        // same digits without the minus are caught once the sign is applied.
        if (magnitude > 2147483648LL)
            notANumber(text);
    }
    const long long value = negative ? -magnitude : magnitude;
    if (value > 2147483647LL)
        notANumber(text);
    return static_cast<std::int32_t>(value);
}

} // namespace

double StrToFloat(const std::string &text)
{
    const std::size_t n = text.size();
    std::size_t i = 0;
    while (i < n && text[i] == ' ')
        ++i;
    bool negative = false;
    if (i < n && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    std::string digits;
    while (i < n && isDigit(text[i]))
        digits += text[i++];
    bool point = false;
    long fractionDigits = 0;
    if (i < n && text[i] == '.') {
        point = true;
        ++i;
        while (i < n && isDigit(text[i])) {
            digits += text[i++];
            ++fractionDigits;
        }
    }
    // A point alone counts as zero, so "." reads as 0, while an empty text, a lone sign or "e5" is
    // refused.
    if (digits.empty() && !point)
        notAFloat(text);
    long exponent = 0;
    if (i < n && (text[i] == 'E' || text[i] == 'e')) {
        ++i;
        bool exponentNegative = false;
        if (i < n && (text[i] == '+' || text[i] == '-')) {
            exponentNegative = text[i] == '-';
            ++i;
        }
        // Stopping at the limit keeps the exponent at 4999 or less. Digits not taken then fail the
        // end check: "1e5000" stops at 500 with a "0" left over. An "e" without digits means
        // exponent 0.
        while (i < n && isDigit(text[i]) && exponent < kExponentLimit)
            exponent = exponent * 10 + (text[i++] - '0');
        if (exponentNegative)
            exponent = -exponent;
    }
    while (i < n && text[i] == ' ')
        ++i;
    if (i != n)
        notAFloat(text);

    // The digits as one whole number times a power of ten, rounded once to extended precision;
    // the text holds no decimal point, so the locale plays no part.
    std::string normalized = digits.empty() ? std::string(1, '0') : std::move(digits);
    normalized += 'e';
    // "1.25e3" has the digits "125" and two fraction digits, giving "125e1", which is 1250.
    normalized += std::to_string(exponent - fractionDigits);
    ExtendedFloat value = extendedFromDecimal(normalized);
    if (isInf(value))
        notAFloat(text);
    // The sign is applied last because the normalized text must not carry one.
    if (negative)
        value = -value;
    // "1e400" fits the extended type but not a double, so this step raises EOverflow; "1e4999" is
    // already infinite above and raises EConvertError.
    return Double(Extended(value)).value();
}

std::optional<double> positiveFloat(const std::string &text)
{
    try {
        const double value = StrToFloat(text);
        // Zero gives nothing, and so does a number too large for a double, as EOverflow is an
        // Exception too.
        return value > 0 ? std::optional<double>(value) : std::nullopt;
    } catch (const Exception &) {
        return std::nullopt;
    }
}

std::optional<double> floatWithin(const std::string &text, double low, double high, bool withLow)
{
    try {
        const double value = StrToFloat(text);
        // The high bound is always included. With low 0 and withLow false, 0 is refused and 0.1
        // passes.
        if (!(value >= low && value <= high) || (!withLow && value == low))
            return std::nullopt;
        return value;
    } catch (const Exception &) {
        return std::nullopt;
    }
}

std::int32_t StrToInt(const std::string &text)
{
    const std::size_t n = text.size();
    std::size_t i = 0;
    while (i < n && text[i] == ' ')
        ++i;
    if (i < n && (text[i] == '$' || text[i] == 'x' || text[i] == 'X'))
        return readHexadecimal(text, i + 1);
    // The length test comes first so that a lone "0" is not read past its end and goes on to the
    // decimal reader.
    if (i + 1 < n && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X'))
        return readHexadecimal(text, i + 2);
    return readDecimal(text, i);
}
