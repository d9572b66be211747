// A long drawing off the window's thread, with a progress dialog and its Cancel: the window
// answers throughout, and a cancelled file is never left in part.
#pragma once

#include "render/ribtemplatedrawing.h"

#include <QString>

#include <functional>
#include <optional>
#include <string>

class QWidget;

// Runs `work` on a thread of its own, telling it the progress to report and whether to stop;
// then `done` on the window's thread with the failure's message, or nothing. A cancelled work
// calls nothing.
void runWithProgress(QWidget *parent, const QString &label, std::function<void(const DrawingProgress &)> work,
                     std::function<void(const std::optional<std::string> &failure)> done);
