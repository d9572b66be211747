// PNG through QImage, SVG through QSvgGenerator, both through saveFile.
#include "render/picturefile.h"

#include "render/savedfile.h"

#include <QImage>
#include <QPainter>
#include <QSvgGenerator>

// Runs the same drawing callback on either an SVG generator or an in-memory image, and hands the
// result to saveFile through a device. A painter that cannot begin or end reports false to
// saveFile.
void savePicture(const QString &path, DrawingFormat format, QSize size, const QString &title, const DrawPicture &draw)
{
    const QRectF whole(QPointF(0, 0), QSizeF(size));
    if (format == DrawingFormat::Svg) {
        saveFile(path, [&](QIODevice &device) {
            QSvgGenerator generator;
            generator.setOutputDevice(&device);
            generator.setTitle(title);
            generator.setSize(size);
            generator.setViewBox(QRect(QPoint(0, 0), size));
            QPainter painter;
            if (!painter.begin(&generator))
                return false;
            draw(painter, whole);
            return painter.end();
        });
        return;
    }
    // A new image has undefined pixels, so the callback has to fill the whole rectangle.
    QImage image(size, QImage::Format_RGB32);
    QPainter painter(&image);
    draw(painter, whole);
    painter.end();
    saveFile(path, [&](QIODevice &device) { return image.save(&device, "PNG"); });
}
