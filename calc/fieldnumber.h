// A field's number within its bounds, or the message that the field gives: the one reader that
// every command and window of the calculations beyond the pages uses.
#pragma once

#include "calc/outcome.h"

#include <limits>
#include <optional>
#include <string>

// The bound of a field that takes any positive number a double holds.
inline constexpr double kNoUpperBound = std::numeric_limits<double>::max();

// The number of the text within (low, high], or [low, high] where `withLow`.
std::optional<CheckMessage> readNumberIn(const std::string &text, double low, double high, bool withLow,
                                         const std::string &message, double &value);

// The same of an optional field: nothing where not given.
std::optional<CheckMessage> readNumberIn(const std::optional<std::string> &text, double low, double high, bool withLow,
                                         const std::string &message, std::optional<double> &value);

// A figure the program made, shown in a field as its two decimals: the figure itself while the
// field still holds that text; nothing once the field is typed over, or for no finite figure.
std::optional<double> figureStillShown(const std::string &text, const std::optional<double> &figure);
