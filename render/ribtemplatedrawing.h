// The rib template drawn at full size: PDF pages to print, or one SVG sheet to cut.
#pragma once

#include "calc/ribtemplate.h"

#include <QString>

#include <cstddef>
#include <functional>

// Told how far the drawing has come; false stops it.
using DrawingProgress = std::function<bool(std::size_t done, std::size_t total)>;

// Raise Exception with "<path> に書き込めません（<why>）" when the file cannot be written, and
// TemplateCancelled when the progress stops it; an existing file then stays as it was, and no
// part of the new one is left.
void writeRibTemplatePdf(const RibTemplate &rib, Paper paper, const QString &path,
                         const DrawingProgress &progress = {});
void writeRibTemplateSvg(const RibTemplate &rib, const QString &path, const DrawingProgress &progress = {});

struct TemplateCancelled
{
};
