// A module of the program's own, loaded when first needed so that a start maps only what the
// start uses: looked for in its installed folder, then beside the program (the build tree).
#pragma once

#include <string>

// The address of the module's entry; never closed, it lives until the program ends. Throws
// Exception ("<what> <module> を読み込めません（<reason>）") where it cannot be loaded.
//   fromProgramFolder: the installed folder, relative to the program's
void *privateModuleEntry(const char *module, const char *entry, const char *fromProgramFolder, const std::string &what);
