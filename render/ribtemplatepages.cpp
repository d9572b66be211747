// The places of the template pages' elements, kept inside the printable area.
#include "render/ribtemplatepages.h"

#include "render/painting.h"
#include "runtime/formatting.h"

#include <QFontMetricsF>

#include <algorithm>

namespace {

// Computes rectangles and text baselines in page millimetres and draws nothing itself. coverPage
// and tilePageFrame both start from printableArea, so a change of the margin moves the cover and
// the tile pages together. No state is kept between calls.
constexpr double kSquare = 100;
// On turned paper the map stands beside the square, upright below it.
constexpr double kMapGap = 10;

} // namespace

// The font is measured at its own size and the box is scaled to the text's height. The ink box is
// relative to the baseline's start, with its top usually negative, so adding the baseline puts it
// on the page.
QRectF textBox(const PageText &text)
{
    const QFontMetricsF metrics(textFontMm());
    const double scale = textScaleMm(text.height);
    const QRectF ink = metrics.tightBoundingRect(text.text);
    return QRectF(text.baseline + ink.topLeft() * scale, ink.size() * scale);
}

QRectF printableArea(const PageLayout &layout)
{
    return QRectF(kPageMargin, kPageMargin, layout.pageWidth - 2 * kPageMargin, layout.pageHeight - 2 * kPageMargin);
}

CoverPage coverPage(const RibTemplate &rib, const PageLayout &layout)
{
    const QRectF area = printableArea(layout);
    const double left = area.left();
    CoverPage page;
    page.texts = {
        {QStringLiteral("Zorvan — шаблон ребра в натуральную величину"), 6, {left, area.top() + 8}},
        {QString::fromStdString(rib.summary), 3.5, {left, area.top() + 17}},
        {QStringLiteral("Печатайте в масштабе 100 %: сторона квадрата ниже — ровно 100 мм."),
         3.5,
         {left, area.top() + 24}},
        {QStringLiteral("Листов: %1 (%2 × %3), перекрытие %4 мм; совмещайте метки ⊕. Номер листа — на карте.")
             .arg(layout.tiles.size())
             .arg(layout.rows)
             .arg(layout.columns)
             .arg(QString::fromStdString(fixedDecimals(kTileOverlap, 0))),
         3.5,
         {left, area.top() + 30}},
    };
    // Starts 6 mm below the last text's baseline, at 30; another line of text means moving this
    // offset too.
    page.square = QRectF(left, area.top() + 36, kSquare, kSquare);
    page.texts.push_back({QStringLiteral("100 × 100 мм"), 5, {left + 35, page.square.center().y() + 2}});
    // The map takes all the room left down to the bottom right corner. On upright paper it starts
    // 36 + 100 + 10 = 146 mm below the area's top.
    if (layout.pageWidth > layout.pageHeight)
        page.map = QRectF(QPointF(page.square.right() + kMapGap, page.square.top()), area.bottomRight());
    else
        page.map = QRectF(QPointF(left, page.square.bottom() + kMapGap), area.bottomRight());
    return page;
}

TilePageFrame tilePageFrame(const PageLayout &layout, const PageTile &tile)
{
    const QRectF area = printableArea(layout);
    TilePageFrame frame;
    frame.name
        = {QStringLiteral("Zorvan — лист %1: ряд %2, столбец %3").arg(tile.page).arg(tile.row + 1).arg(tile.column + 1),
           3,
           {area.left(), area.top() + 5}};
    const double mapHeight = kPageHeadBand - 2;
    // The map keeps the grid's proportions: 2 rows by 3 columns make it 1.5 times as wide as high.
    // The cap at half the width keeps the left half for the name, and max avoids a division by
    // zero rows.
    const double mapWidth = std::min(area.width() / 2, mapHeight * layout.columns / std::max(1, layout.rows));
    frame.map = QRectF(area.right() - mapWidth, area.top(), mapWidth, mapHeight);
    // The size is the tile's own, unscaled, so the tile must already fit below the head band.
    frame.content = QRectF(area.left(), area.top() + kPageHeadBand, tile.area.width, tile.area.height);
    return frame;
}
