// zorvan-calc's outputs: the module loaded on first use, beside the program in the build tree
// or in the library folder where it is installed.
#pragma once

#include "cli/commandoutputs.h"

// Exception when the module cannot be loaded.
const CommandOutputs &loadedOutputs();
