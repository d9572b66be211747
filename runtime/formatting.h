// Two-decimal number formatting through the C library, as "%.2f" prints.
#pragma once

#include <string>
#include <string_view>

// The exact binary value rounded to two decimals, ties to even ("0.12" for 0.125);
// "+INF", "-INF", "+NAN", "-NAN" after the sign bit.
std::string twoDecimals(double value);

// The format text with its "%.2f" replaced by twoDecimals(value); every other character,
// a lone "%" included, stands as it is.
std::string withTwoDecimals(std::string_view format, double value);
