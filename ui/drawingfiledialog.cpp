// Choosing where a picture goes.
#include "ui/drawingfiledialog.h"

#include "ui/dialogs.h"

// Asks where to save a picture and settles its format; cancelling gives nothing.
std::optional<DrawingFile> askDrawingFile(Dialogs &dialogs, const QString &caption, const QString &suggestedName)
{
    const QString png = QStringLiteral("PNG (*.png)");
    const QString svg = QStringLiteral("SVG (*.svg)");
    QString filter = png;
    const QString path = dialogs.askSaveFileName(caption, suggestedName, {png, svg}, filter);
    if (path.isEmpty())
        return std::nullopt;
    // Either sign is enough for SVG: "a.svg" under the PNG filter becomes SVG, and so does "a.png"
    // under the SVG filter.
    const bool asSvg = filter == svg || drawingFormatOf(path.toStdString()) == DrawingFormat::Svg;
    return DrawingFile{QString::fromStdString(withExtension(path.toStdString(), asSvg ? "svg" : "png")),
                       asSvg ? DrawingFormat::Svg : DrawingFormat::Png};
}
