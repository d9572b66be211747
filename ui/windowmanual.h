// The window program's manual page, for the build to install.
#pragma once

#include "runtime/manualpage.h"

#include <ostream>

// From the theory page's own account of the windows, so that the two never differ.
void printWindowManual(std::ostream &out, ManualLanguage language);
