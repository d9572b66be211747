// The number type inside a formula: a 64-bit significand with the x87 extended exponent
// range, correctly rounded at each operation, so that every machine prints the same digits.
// It is the hardware's long double where that is the x87 format (x86); elsewhere (arm64's
// quad, armhf's double) a software type of Boost.Multiprecision with the same format.
#pragma once

#include <cfloat>
#include <cmath>
#include <string>

#if defined(ZORVAN_SOFT_EXTENDED) || !(LDBL_MANT_DIG == 64)
#define ZORVAN_EXTENDED_IN_SOFTWARE 1
#include <boost/multiprecision/cpp_bin_float.hpp>

using ExtendedFloat = boost::multiprecision::number<
    boost::multiprecision::cpp_bin_float<64, boost::multiprecision::digit_base_2, void, std::int16_t, -16382, 16383>,
    boost::multiprecision::et_off>;
#else
using ExtendedFloat = long double;
#endif

// "digits" "e" "exponent" (no point, no sign) rounded once to the type.
ExtendedFloat extendedFromDecimal(const std::string &digitsAndExponent);

#ifdef ZORVAN_EXTENDED_IN_SOFTWARE
double toDouble(const ExtendedFloat &value);
bool isNan(const ExtendedFloat &value);
bool isInf(const ExtendedFloat &value);
bool isFinite(const ExtendedFloat &value);
#else
// Inline: every checked operation asks them, a hundred thousand times for a fine rib table.
inline double toDouble(const ExtendedFloat &value)
{
    return static_cast<double>(value);
}
inline bool isNan(const ExtendedFloat &value)
{
    return std::isnan(value);
}
inline bool isInf(const ExtendedFloat &value)
{
    return std::isinf(value);
}
inline bool isFinite(const ExtendedFloat &value)
{
    return std::isfinite(value);
}
#endif
