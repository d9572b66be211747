// The rib template drawn at full size: PDF pages to print, or one SVG sheet to cut.
#pragma once

#include "calc/ribtemplate.h"

#include <QString>

// Raise Exception with "<file name> に書き込めません" when the file cannot be written; an
// existing file then stays as it was.
void writeRibTemplatePdf(const RibTemplate &rib, Paper paper, const QString &path);
void writeRibTemplateSvg(const RibTemplate &rib, const QString &path);
