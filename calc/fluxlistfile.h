// A saved copy of the flux list, read from its file.
#pragma once

#include <optional>
#include <string>

struct SavedFluxText
{
    std::string text;                   // up to one byte past the list reader's cap, so that it can tell
    std::optional<std::string> failure; // why the file could not be read, for the user
};

// Reads a regular file only: a pipe or a device is refused at once rather than waited on.
SavedFluxText readSavedFluxList(const std::string &path);
