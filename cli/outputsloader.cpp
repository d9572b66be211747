// zorvan-calc's outputs: the module loaded on first use.
#include "cli/outputsloader.h"

#include "runtime/privatemodule.h"

namespace {

// Finds the module's entry by name and calls it for the outputs; the cast must match the signature
// of zorvanCommandOutputs.
const CommandOutputs &load()
{
    using Entry = const CommandOutputs *(*)();
    const auto entry = reinterpret_cast<Entry>(privateModuleEntry("zorvan-calc-outputs.so", "zorvanCommandOutputs",
                                                                  ZORVAN_MODULES_FROM_BINDIR,
                                                                  "描画とダウンロードと測定記録のモジュール"));
    return *entry();
}

} // namespace

const CommandOutputs &loadedOutputs()
{
    // Loaded once; if load throws, the next call tries again.
    static const CommandOutputs &outputs = load();
    return outputs;
}
