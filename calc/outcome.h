// What a calculation returns: the message of the first failed check, or its whole result.
#pragma once

#include <string>
#include <variant>
#include <vector>

struct CheckMessage
{
    std::string text;
};

using ReportLines = std::vector<std::string>;

template <typename Result> using Outcome = std::variant<CheckMessage, Result>;
