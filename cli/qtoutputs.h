// The command outputs through Qt's painter, socket and SQL.
#pragma once

#include "cli/commandoutputs.h"

const CommandOutputs &qtOutputs();
