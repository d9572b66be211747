// A text file the user names: a saved flux list, a series of readings.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

struct FileText
{
    std::string text;                   // up to one byte past the cap, so that a reader can tell it is too large
    std::optional<std::string> failure; // why the file could not be read, for the user
};

// Reads a regular file only: a pipe or a device is refused at once rather than waited on.
FileText readTextFile(const std::string &path, std::size_t cap);
