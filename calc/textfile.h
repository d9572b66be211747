// A text file the user names: a saved flux list, a series of readings.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

struct FileText
{
    std::string text;                   // the whole file
    std::optional<std::string> failure; // why the file could not be read, for the user
};

// Reads a regular file only: a pipe or a device is refused at once rather than waited on.
// A file larger than the cap is refused with a message that states the cap; it is never read
// in part.
FileText readTextFile(const std::string &path, std::size_t cap);

// "64 MiB", "512 KiB" or "100 バイト", as a message states a cap.
std::string sizeText(std::size_t bytes);
