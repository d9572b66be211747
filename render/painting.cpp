// Text is drawn at a fixed font size and scaled, so any height in millimetres comes out exact.
#include "render/painting.h"

#include <QFont>

#include <cstdio>

namespace {

constexpr int kFontPixels = 100;

} // namespace

QPen penMm(double widthMm, double unitsPerMm, Qt::PenStyle style)
{
    QPen pen(Qt::black, widthMm * unitsPerMm, style, Qt::RoundCap, Qt::RoundJoin);
    return pen;
}

void drawTextMm(QPainter &painter, QPointF at, double heightMm, double unitsPerMm, const QString &text, double angle)
{
    painter.save();
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(kFontPixels);
    painter.setFont(font);
    painter.translate(at);
    painter.rotate(-angle);
    const double scale = heightMm * unitsPerMm / kFontPixels;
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
