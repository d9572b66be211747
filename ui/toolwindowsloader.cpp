// The form's tool windows: the module loaded when the first of them opens.
#include "ui/toolwindows.h"

#include "runtime/privatemodule.h"

namespace {

const ToolWindows &load()
{
    using Entry = const ToolWindows *(*)();
    const auto entry = reinterpret_cast<Entry>(privateModuleEntry(
        "zorvan-windows.so", "zorvanToolWindows", ZORVAN_MODULES_FROM_BINDIR, "ツールウィンドウのモジュール"));
    return *entry();
}

} // namespace

const ToolWindows &loadedToolWindows()
{
    static const ToolWindows &windows = load();
    return windows;
}
