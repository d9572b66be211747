// The user's folders after the XDG base directory rules, for the settings and the log.
#pragma once

#include <string>

// $variable/zorvan, by default ~/<fallback>/zorvan; a relative $variable is ignored.
std::string zorvanFolder(const char *variable, const char *fallbackUnderHome);
