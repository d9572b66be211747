// The extended type's few operations that differ between hardware and software.
#include "runtime/extendedfloat.h"

#include <cmath>
#include <cstdlib>

#ifdef ZORVAN_EXTENDED_IN_SOFTWARE

ExtendedFloat extendedFromDecimal(const std::string &digitsAndExponent)
{
    // Boost reads a decimal text correctly rounded; past the exponent range it gives an
    // infinity, as strtold does.
    return ExtendedFloat(digitsAndExponent);
}

double toDouble(const ExtendedFloat &value)
{
    return value.convert_to<double>();
}

bool isNan(const ExtendedFloat &value)
{
    return boost::multiprecision::isnan(value);
}

bool isInf(const ExtendedFloat &value)
{
    return boost::multiprecision::isinf(value);
}

bool isFinite(const ExtendedFloat &value)
{
    return boost::multiprecision::isfinite(value);
}

#else

ExtendedFloat extendedFromDecimal(const std::string &digitsAndExponent)
{
    return std::strtold(digitsAndExponent.c_str(), nullptr);
}

#endif
