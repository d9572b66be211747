// The number conversions against a reference of the same rules, written the plainest way.
#include "fuzzcheck.h"
#include "runtime/conversions.h"
#include "runtime/exceptions.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

enum class Kind { Value, Convert, Overflow };

// The default is a refusal, so "return {}" in the references means a conversion error. Real
// numbers fill value and whole numbers fill whole.
struct Expected
{
    Kind kind = Kind::Convert;
    double value = 0;
    std::int32_t whole = 0;
};

bool digit(char c)
{
    return c >= '0' && c <= '9';
}

// The real-number rules: the text as "[-]digits.digitsEexponent" for strtold.
Expected referenceFloat(const std::string &s)
{
    std::size_t i = 0;
    while (i < s.size() && s[i] == ' ')
        i++;
    std::string number;
    if (i < s.size() && (s[i] == '-' || s[i] == '+')) {
        if (s[i] == '-')
            number += '-';
        i++;
    }
    std::string whole, fraction;
    bool point = false;
    while (i < s.size() && digit(s[i]))
        whole += s[i++];
    if (i < s.size() && s[i] == '.') {
        point = true;
        i++;
        while (i < s.size() && digit(s[i]))
            fraction += s[i++];
    }
    // A lone point counts as a number: "." becomes "0.0e0", which is zero. An empty text or "e5"
    // has neither digits nor point and is refused.
    if (whole.empty() && fraction.empty() && !point)
        return {};
    long exponent = 0;
    bool negativeExponent = false;
    // The digits after the letter may be missing, so "1e" reads as 1.
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        i++;
        if (i < s.size() && (s[i] == '-' || s[i] == '+'))
            negativeExponent = s[i++] == '-';
        // Reading stops once the exponent reaches 500, which keeps it from overflowing. In
        // "1e5000" the last zero is left over, and the text is refused as having a tail.
        while (i < s.size() && digit(s[i]) && exponent < 500)
            exponent = exponent * 10 + (s[i++] - '0');
    }
    while (i < s.size() && s[i] == ' ')
        i++;
    if (i != s.size())
        return {};
    number += (whole.empty() ? "0" : whole) + "." + (fraction.empty() ? "0" : fraction) + "e"
              + (negativeExponent ? "-" : "") + std::to_string(exponent);
    const long double extended = std::strtold(number.c_str(), nullptr);
    // Too large for long double is a conversion error, and too large only for double is an
    // overflow. Where long double has the wider range, "1e400" is such an overflow.
    if (std::isinf(extended))
        return {};
    const double rounded = static_cast<double>(extended);
    if (std::isinf(rounded))
        return {Kind::Overflow};
    return {Kind::Value, rounded};
}

int hexValue(char c)
{
    const char *digits = "0123456789abcdef";
    const char lower = (c >= 'A' && c <= 'F') ? char(c - 'A' + 'a') : c;
    // strchr() also finds the terminator, so without the guard a NUL byte would count as a digit
    // worth 16.
    const char *at = lower ? std::strchr(digits, lower) : nullptr;
    return at ? int(at - digits) : -1;
}

Expected referenceInt(const std::string &s)
{
    std::size_t i = 0;
    while (i < s.size() && s[i] == ' ')
        i++;
    std::size_t hex = 0;
    if (i < s.size() && (s[i] == '$' || s[i] == 'x' || s[i] == 'X'))
        hex = 1;
    else if (i + 1 < s.size() && s[i] == '0' && (s[i + 1] == 'x' || s[i + 1] == 'X'))
        hex = 2;
    // A prefix must come before any sign, so "-$1" is refused further down, where "$" is no
    // decimal digit.
    if (hex) {
        i += hex;
        if (i == s.size())
            return {};
        unsigned long long value = 0;
        for (; i < s.size(); i++) {
            if (hexValue(s[i]) < 0)
                return {};
            value = value * 16 + unsigned(hexValue(s[i]));
            // Checking after each digit keeps the sum from overflowing. The full 32 bits are
            // allowed and taken as a signed pattern, so "$FFFFFFFF" gives -1.
            if (value > 0xFFFFFFFFull)
                return {};
        }
        return {Kind::Value, 0, std::int32_t(std::uint32_t(value))};
    }
    bool negative = false;
    if (i < s.size() && (s[i] == '-' || s[i] == '+'))
        negative = s[i++] == '-';
    if (i == s.size())
        return {};
    long long value = 0;
    for (; i < s.size(); i++) {
        // A blank after the digits is refused here, unlike in the real-number rules.
        if (!digit(s[i]))
            return {};
        value = value * 10 + (s[i] - '0');
        // This bound only stops the sum from growing without end. It lies above 2147483648 so that
        // the lowest value still gets through to the exact range check, which has to wait for the
        // sign.
        if (value > 3000000000LL)
            return {};
    }
    if (negative)
        value = -value;
    if (value < -2147483648LL || value > 2147483647LL)
        return {};
    return {Kind::Value, 0, std::int32_t(value)};
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char *>(data), size);

    const Expected real = referenceFloat(text);
    try {
        const double value = StrToFloat(text);
        FUZZ_CHECK(real.kind == Kind::Value);
        // Comparing the bytes demands the same rounding to the last bit and tells -0.0 from 0.0,
        // which == would not.
        FUZZ_CHECK(std::memcmp(&value, &real.value, sizeof value) == 0);
    } catch (const EConvertError &error) {
        FUZZ_CHECK(real.kind == Kind::Convert);
        FUZZ_CHECK(error.message() == "'" + text + "' は浮動小数点数ではありません");
    } catch (const EOverflow &) {
        FUZZ_CHECK(real.kind == Kind::Overflow);
    }

    const Expected whole = referenceInt(text);
    // There is no overflow case here: the reference treats a whole number out of range as a
    // conversion error.
    try {
        const std::int32_t value = StrToInt(text);
        FUZZ_CHECK(whole.kind == Kind::Value);
        FUZZ_CHECK(value == whole.whole);
    } catch (const EConvertError &error) {
        FUZZ_CHECK(whole.kind == Kind::Convert);
        FUZZ_CHECK(error.message() == "'" + text + "' は数値ではありません");
    }
    return 0;
}
