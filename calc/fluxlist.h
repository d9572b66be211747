// The space-weather service's seven-day list of daily local-noon solar radio flux.
#pragma once

#include "calc/outcome.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct FluxObservatory
{
    std::string name;
    std::string utc; // the local noon in UTC, "0500"
};

struct FluxRow
{
    int mhz = 0;
    std::vector<std::optional<int>> values; // one per observatory; nothing where it had none
};

struct FluxDay
{
    std::string date; // as the list writes it, "2025 Feb 16"
    int year = 0;
    int month = 0; // 1 to 12
    int day = 0;
    std::vector<FluxRow> rows;

    bool hasValues() const;
};

struct FluxList
{
    std::string issued; // as the list's ":Issued:" line has it, "0152 UTC 22 Feb 2025"; may be empty
    std::vector<FluxObservatory> observatories;
    std::vector<FluxDay> days;
};

// Larger texts are not read at all.
constexpr std::size_t kMaxFluxListSize = 1024 * 1024;

// The list read by the order of its parts: comment lines, the observatories' heading line and
// their times, then each day's date line and its frequency rows; widths and blank lines do not
// matter. A text that is no such list gives a message that says so.
Outcome<FluxList> readFluxList(std::string_view text);
