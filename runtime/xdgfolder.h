// The user's folders after the XDG base directory rules, for the settings and the log.
#pragma once

#include <string>

// $variable/zorvan, by default ~/<fallback>/zorvan; a relative $variable is ignored. Without
// $HOME the home comes from the password database; Exception where neither gives one.
std::string zorvanFolder(const char *variable, const char *fallbackUnderHome);
