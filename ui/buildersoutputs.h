// The builder's outputs of the last design, offered in the design report's context menu.
#pragma once

#include "calc/ribprofile.h"
#include "runtime/mathlibrary.h"
#include "ui/toolwindowssource.h"

#include <functional>
#include <optional>

class Dialogs;
class QMenu;
class QWidget;

class BuildersOutputs
{
public:
    // The outputs themselves are the tool windows' (drawings, SVG): taken from them when chosen.
    BuildersOutputs(Dialogs &dialogs, const MathLibrary &math, ToolWindowsSource windows, QWidget *window);

    // The last design run that succeeded.
    void setDesign(const RibDesign &design) { design_ = design; }

    // The entries, disabled until there is a design; each runs through the guard.
    void addTo(QMenu *menu, const std::function<void(const std::function<void()> &)> &guard);

private:
    Dialogs &dialogs_;
    const MathLibrary &math_;
    ToolWindowsSource windows_;
    QWidget *window_;
    std::optional<RibDesign> design_;
};
