// The entry of zorvan-calc-outputs.so, the one name the module shows.
#include "cli/qtoutputs.h"

extern "C" __attribute__((visibility("default"))) const CommandOutputs *zorvanCommandOutputs()
{
    return &qtOutputs();
}
