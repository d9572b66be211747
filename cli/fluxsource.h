// Where a command's solar-flux list comes from: a saved file, an address, or the settings' feed
// and list in turn with the newest kept copy behind them.
#pragma once

#include "cli/command.h"

#include <optional>
#include <string>

// The list's text; Exception when none can be had. A kept copy's age and the settings' notice
// are told as notes. --offline, where given, takes the kept copy at once.
std::string fluxSourceText(CommandRun &run, const std::optional<std::string> &file,
                           const std::optional<std::string> &url);
