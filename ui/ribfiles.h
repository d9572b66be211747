// What the design report's menu makes of a design: the rib table as CSV, the rib template as
// PDF or SVG, and the profile window.
#pragma once

#include "calc/ribprofile.h"

class Dialogs;
class MathLibrary;
class QWidget;

void saveRibCsv(Dialogs &dialogs, const RibDesign &design);
// Drawn on a thread of its own, with a progress dialog over the window.
void saveRibTemplate(Dialogs &dialogs, const RibDesign &design, QWidget *window);
void showRibProfile(Dialogs &dialogs, const MathLibrary &math, const RibDesign &design, QWidget *window);
