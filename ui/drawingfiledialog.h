// The save dialog for a picture: PNG or SVG, by the filter chosen or the name typed.
#pragma once

#include "runtime/drawingformat.h"

#include <QString>

#include <optional>

class Dialogs;

struct DrawingFile
{
    QString path; // with its extension
    DrawingFormat format = DrawingFormat::Png;
};

// Nothing when the user cancels.
std::optional<DrawingFile> askDrawingFile(Dialogs &dialogs, const QString &caption, const QString &suggestedName);
