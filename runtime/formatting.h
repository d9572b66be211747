// Number formatting that prints as "%.2f" and "%d" do (exact integer arithmetic for up to four
// decimals, the C++ library's to_chars beyond), and the filling in of a report line's format
// text.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The exact binary value rounded to the given number of decimals (0 to 9), ties to even
// ("0.12" for 0.125 with two); "+INF", "-INF", "+NAN", "-NAN" after the sign bit.
std::string fixedDecimals(double value, int decimals);
// The same put at the end of the line, for rows made by the thousand.
void appendFixedDecimals(std::string &line, double value, int decimals);

// The shortest text that reads back as the very same double, for a number a file keeps whole.
std::string shortestText(double value);

// As "%.1f" and "%.2f" print.
std::string oneDecimal(double value);
std::string twoDecimals(double value);

// A count with its Russian noun in the form the count takes: "1 значение", "2 значения",
// "5 значений" (the forms for one, for a few, for many; 11 to 14 take many).
std::string russianCount(long long count, const char *one, const char *few, const char *many);

// The format text with its one placeholder filled in: "%.2f" by twoDecimals(value), "%d" by
// the whole number, "%s" by the text unchanged. Every other character, a lone "%" included,
// stands as it is, and the line is as long as it needs to be.
std::string fillIn(std::string_view format, double value);
std::string fillIn(std::string_view format, std::int32_t value);
std::string fillIn(std::string_view format, std::string_view text);
