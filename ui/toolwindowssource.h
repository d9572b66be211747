// Where the form takes its tool windows from, without their types: the module loaded at the
// first use (the program's), or the windows linked in (the module's own, and the tests').
#pragma once

struct ToolWindows;

using ToolWindowsSource = const ToolWindows &(*)();

// From the module, loaded at the first call; Exception when it cannot be.
const ToolWindows &loadedToolWindows();
// Linked in.
const ToolWindows &builtInToolWindows();
