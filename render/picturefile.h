// Saving a drawn picture as PNG or SVG, whole or not at all.
#pragma once

#include "runtime/drawingformat.h"

#include <QRectF>
#include <QSize>
#include <QString>

#include <functional>

class QPainter;

// What draws the picture into the rectangle it is given.
using DrawPicture = std::function<void(QPainter &, const QRectF &)>;

// The picture at the size in pixels, PNG or SVG (with the title); Exception with
// "<path> に書き込めません（<why>）" when it cannot be written, any file already there left as it was.
void savePicture(const QString &path, DrawingFormat format, QSize size, const QString &title, const DrawPicture &draw);
