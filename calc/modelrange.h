// Where the models hold, for what is built beyond the calculator's pages: a figure that is not
// a finite number, or one no model gives, is never printed as one.
#pragma once

#include "calc/outcome.h"

#include <optional>
#include <string>

// The gain η·(πD/λ)² and the beamwidth 70·λ/D hold for a dish some wavelengths across.
inline constexpr double kSmallestDishWavelengths = 3;

// Why a dish is too small for its gain and beamwidth at the frequency, naming the bound; nothing
// where it is large enough.
std::optional<std::string> dishTooSmall(double diameterMm, double mhz);

// The refusal of a report any of whose lines holds a figure that is no number (INF, NAN) or
// one of more than 15 digits, which no model gave; nothing where every figure is a number or
// an interval's open lower end, "−INF".
std::optional<CheckMessage> unprintableFigures(const ReportLines &lines);
