// The conversions of a field's text to a number, with the rules of the number fields.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

// A decimal real number: blanks (space only) around it, an optional sign, digits with an
// optional ".", an optional exponent. EConvertError for a text that is no such number or
// beyond the extended range; EOverflow for a number beyond the double range.
double StrToFloat(const std::string &text);

// The number StrToFloat reads, when the text is one and it is above 0; nothing otherwise.
std::optional<double> positiveFloat(const std::string &text);

// The number StrToFloat reads, when the text is one within [low, high] (above low where not
// `withLow`); nothing otherwise.
std::optional<double> floatWithin(const std::string &text, double low, double high, bool withLow);

// A signed 32-bit whole number, decimal or hexadecimal after "$", "x" or "0x".
// EConvertError for anything else.
std::int32_t StrToInt(const std::string &text);
