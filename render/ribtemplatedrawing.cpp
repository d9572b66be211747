// One drawing routine for the sheet; the PDF shows it tile by tile, the SVG whole.
#include "render/ribtemplatedrawing.h"

#include "render/painting.h"
#include "render/savedfile.h"
#include "runtime/formatting.h"

#include <QPdfWriter>
#include <QSvgGenerator>

#include <QIODevice>
#include <QPolygonF>
#include <QtMath>

namespace {

constexpr double kPointsPerMm = 72.0 / 25.4;
constexpr double kCurveWidth = 0.3;
constexpr double kLineWidth = 0.15;
constexpr double kTickLength = 3;
constexpr double kMarkSize = 4;

// Sheet millimetres (y up) to device units (y down), with the sheet point `origin` at the
// device point `at`.
struct SheetMapping
{
    PointMm origin;
    QPointF at;
    double unitsPerMm;

    QPointF operator()(PointMm p) const
    {
        return {at.x() + (p.x - origin.x) * unitsPerMm, at.y() - (p.y - origin.y) * unitsPerMm};
    }
};

void drawSheet(QPainter &painter, const RibTemplate &rib, const SheetMapping &map)
{
    const double units = map.unitsPerMm;
    painter.setBrush(Qt::NoBrush);

    painter.setPen(penMm(kLineWidth, units));
    painter.drawLine(map({0, 0}), map({rib.radius, 0}));              // baseline
    painter.drawLine(map({rib.radius, 0}), map({rib.radius, rib.depth})); // rim

    for (const RibTick &tick : rib.ticks) {
        painter.setPen(penMm(kLineWidth, units));
        painter.drawLine(map({tick.point.x, 0}), map({tick.point.x, -kTickLength}));
        painter.setPen(penMm(kLineWidth / 2, units, Qt::DotLine));
        painter.drawLine(map({tick.point.x, 0}), map(tick.point));
        // Upright below the baseline, reading downwards.
        if (tick.labelled)
            drawTextMm(painter, map({tick.point.x - kTickTextHeight * 0.35, -kTickLength - 1}), kTickTextHeight, units,
                       QString::fromStdString(tick.label), 90 + 180);
    }

    QPolygonF curve;
    for (const PointMm &point : rib.curve)
        curve << map(point);
    painter.setPen(penMm(kCurveWidth, units));
    painter.drawPolyline(curve);
}

void drawMark(QPainter &painter, QPointF at, double units)
{
    const double half = kMarkSize / 2 * units;
    painter.setPen(penMm(kLineWidth, units));
    painter.drawLine(at - QPointF(half, 0), at + QPointF(half, 0));
    painter.drawLine(at - QPointF(0, half), at + QPointF(0, half));
    painter.drawEllipse(at, half / 2, half / 2);
}

// The tiles as a small grid, the current one filled.
void drawTileMap(QPainter &painter, const PageLayout &layout, QRectF box, const PageTile *current)
{
    const double cell = std::min(box.width() / layout.columns, box.height() / layout.rows);
    painter.setPen(QPen(Qt::black, 0.5));
    for (const PageTile &tile : layout.tiles) {
        const QRectF rect(box.left() + tile.column * cell, box.top() + tile.row * cell, cell, cell);
        painter.setBrush(current && tile.row == current->row && tile.column == current->column ? QBrush(Qt::gray) : QBrush(Qt::NoBrush));
        painter.drawRect(rect);
    }
    painter.setBrush(Qt::NoBrush);
}

QString tileName(const PageTile &tile)
{
    return QStringLiteral("ряд %1, столбец %2").arg(tile.row + 1).arg(tile.column + 1);
}

void drawCoverPage(QPainter &painter, const RibTemplate &rib, const PageLayout &layout)
{
    const double k = kPointsPerMm;
    const double left = kPageMargin * k;
    drawTextMm(painter, {left, 20 * k}, 6, k, QStringLiteral("Zorvan — шаблон ребра в натуральную величину"));
    drawTextMm(painter, {left, 30 * k}, 3.5, k, QString::fromStdString(rib.summary));
    drawTextMm(painter, {left, 38 * k}, 3.5, k,
               QStringLiteral("Печатайте в масштабе 100 %: сторона квадрата ниже — ровно 100 мм."));
    drawTextMm(painter, {left, 44 * k}, 3.5, k,
               QStringLiteral("Листов: %1 (%2 × %3), перекрытие %4 мм; совмещайте метки ⊕.")
                   .arg(layout.tiles.size())
                   .arg(layout.rows)
                   .arg(layout.columns)
                   .arg(QString::fromStdString(fixedDecimals(kTileOverlap, 0))));
    painter.setPen(penMm(kLineWidth * 2, k));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRectF(left, 52 * k, 100 * k, 100 * k));
    drawTextMm(painter, {left + 35 * k, 105 * k}, 5, k, QStringLiteral("100 × 100 мм"));
    drawTileMap(painter, layout, QRectF(left, 162 * k, (layout.pageWidth - 2 * kPageMargin) * k, 80 * k), nullptr);
}

void drawTilePage(QPainter &painter, const RibTemplate &rib, const PageLayout &layout, const PageTile &tile)
{
    const double k = kPointsPerMm;
    const QRectF printable(kPageMargin * k, kPageMargin * k, tile.area.width * k, tile.area.height * k);
    const SheetMapping map{{tile.area.left, tile.area.top()}, printable.topLeft(), k};

    painter.save();
    painter.setClipRect(printable);
    drawSheet(painter, rib, map);
    for (const PointMm &mark : layout.marks)
        drawMark(painter, map(mark), k);
    painter.restore();

    // The overlap with the next tiles, as thin dashes.
    painter.setPen(penMm(kLineWidth / 2, k, Qt::DashLine));
    if (tile.column + 1 < layout.columns)
        painter.drawLine(QPointF(printable.right() - kTileOverlap * k, printable.top()),
                         QPointF(printable.right() - kTileOverlap * k, printable.bottom()));
    if (tile.row + 1 < layout.rows)
        painter.drawLine(QPointF(printable.left(), printable.bottom() - kTileOverlap * k),
                         QPointF(printable.right(), printable.bottom() - kTileOverlap * k));

    drawTextMm(painter, {kPageMargin * k, 7 * k}, 3, k, QStringLiteral("Zorvan — ") + tileName(tile));
    const double mapHeight = 6;
    const double mapWidth = mapHeight * layout.columns / layout.rows;
    drawTileMap(painter, layout,
                QRectF((layout.pageWidth - kPageMargin - mapWidth) * k, 2 * k, mapWidth * k, mapHeight * k), &tile);
}

} // namespace

void writeRibTemplatePdf(const RibTemplate &rib, Paper paper, const QString &path)
{
    const PageLayout layout = tilePages(rib.sheet, paper);
    saveFile(path, [&](QIODevice &device) {
        QPdfWriter writer(&device);
        writer.setTitle(QStringLiteral("Шаблон ребра"));
        writer.setCreator(QStringLiteral("Zorvan"));
        writer.setResolution(72); // device units are PDF points
        writer.setPageSize(QPageSize(QSizeF(layout.pageWidth, layout.pageHeight), QPageSize::Millimeter));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        QPainter painter;
        if (!painter.begin(&writer))
            return false;
        painter.setRenderHint(QPainter::Antialiasing);
        drawCoverPage(painter, rib, layout);
        for (const PageTile &tile : layout.tiles) {
            writer.newPage();
            drawTilePage(painter, rib, layout, tile);
        }
        return painter.end();
    });
}

void writeRibTemplateSvg(const RibTemplate &rib, const QString &path)
{
    saveFile(path, [&](QIODevice &device) {
        QSvgGenerator generator;
        generator.setOutputDevice(&device);
        generator.setTitle(QStringLiteral("Шаблон ребра"));
        generator.setDescription(QString::fromStdString(rib.summary));
        // User units are millimetres; the size says so to the program that opens the file.
        generator.setResolution(254);
        generator.setSize(QSize(qCeil(rib.sheet.width * 10), qCeil(rib.sheet.height * 10)));
        generator.setViewBox(QRectF(0, 0, rib.sheet.width, rib.sheet.height));
        QPainter painter;
        if (!painter.begin(&generator))
            return false;
        drawSheet(painter, rib, SheetMapping{{rib.sheet.left, rib.sheet.top()}, QPointF(0, 0), 1.0});
        return painter.end();
    });
}
