// Text is drawn at a fixed font size and scaled, so any height in millimetres comes out exact.
#include "render/painting.h"

#include <QFont>

#include <cstdio>

namespace {

// Sets up pens and text for drawings in millimetres, where the caller supplies the device units
// per millimetre. The font keeps this one pixel size, and the painter's scale does the rest: a 3
// mm text at 2 units per millimetre is scaled by 0.06.
constexpr int kFontPixels = 100;

} // namespace

QPen penMm(double widthMm, double unitsPerMm, Qt::PenStyle style)
{
    QPen pen(Qt::black, widthMm * unitsPerMm, style, Qt::RoundCap, Qt::RoundJoin);
    return pen;
}

QFont textFontMm()
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(kFontPixels);
    return font;
}

double textScaleMm(double heightMm)
{
    return heightMm / kFontPixels;
}

void drawTextMm(QPainter &painter, QPointF at, double heightMm, double unitsPerMm, const QString &text, double angle)
{
    painter.save();
    painter.setFont(textFontMm());
    painter.translate(at);
    // QPainter turns clockwise for positive angles, so the sign is reversed.
    painter.rotate(-angle);
    const double scale = textScaleMm(heightMm) * unitsPerMm;
    painter.scale(scale, scale);
    painter.drawText(QPointF(0, 0), text);
    painter.restore();
}

QString axisNumber(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return QString::fromLatin1(text);
}
