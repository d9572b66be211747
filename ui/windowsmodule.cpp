// The entry of zorvan-windows.so, the one name the module shows.
#include "ui/toolwindows.h"

extern "C" __attribute__((visibility("default"))) const ToolWindows *zorvanToolWindows()
{
    return &builtInToolWindows();
}
