// One drawing routine for the sheet; the PDF shows it tile by tile, the SVG whole.
#include "render/ribtemplatedrawing.h"

#include "render/painting.h"
#include "render/ribtemplatepages.h"
#include "render/savedfile.h"
#include "runtime/exceptions.h"
#include "runtime/formatting.h"

#include <QPdfWriter>
#include <QSvgGenerator>

#include <QIODevice>
#include <QPolygonF>
#include <QtMath>

#include <algorithm>
#include <optional>

namespace {

// Draws a rib template at true size, as a PDF of overlapping tiles behind a cover page or as one
// SVG sheet. Both writers lead to the same sheet routine and differ in the mapping they give it:
// points per millimetre for the PDF, one unit per millimetre for the SVG. Page positions are in
// millimetres from the page's top left corner, sheet positions in millimetres with y upwards. Both
// saves run through one wrapper that tells a stop asked for by the progress callback from a real
// failure.
constexpr double kPointsPerMm = 72.0 / 25.4;
constexpr double kCurveWidth = 0.3;
constexpr double kLineWidth = 0.15;

// Sheet millimetres (y up) to device units (y down), with the sheet point `origin` at the
// device point `at`.
struct SheetMapping
{
    PointMm origin;
    QPointF at;
    double unitsPerMm;

    QPointF operator()(PointMm p) const
    {
        // With the origin (100, 200) at the device point (28, 28) and 2.83 units per millimetre,
        // the sheet point (110, 190) lands at (56.3, 56.3): right of it and below it.
        return {at.x() + (p.x - origin.x) * unitsPerMm, at.y() - (p.y - origin.y) * unitsPerMm};
    }
};

QPolygonF curveOf(const RibTemplate &rib, const SheetMapping &map)
{
    QPolygonF curve;
    for (const PointMm &point : rib.curve)
        curve << map(point);
    return curve;
}

// The sheet, or of its ticks only those that reach into `shown`: a tile page draws what it
// shows, not every label of a fine table.
void drawSheet(QPainter &painter, const RibTemplate &rib, const SheetMapping &map,
               std::optional<RectMm> shown = std::nullopt, const std::function<bool(std::size_t)> &goOn = {})
{
    // Without a window the whole sheet is the window, so both uses share the tests below.
    if (!shown)
        shown = rib.sheet;
    const double units = map.unitsPerMm;
    painter.setBrush(Qt::NoBrush);

    painter.setPen(penMm(kLineWidth, units));
    painter.drawLine(map({0, 0}), map({rib.radius, 0}));                  // baseline
    painter.drawLine(map({rib.radius, 0}), map({rib.radius, rib.depth})); // rim

    // The binary search needs the ticks in ascending x. The window is widened by one text height
    // on both sides, because the label of a tick just outside may still reach in.
    const auto first = std::lower_bound(rib.ticks.begin(), rib.ticks.end(), shown->left - kTickTextHeight,
                                        [](const RibTick &tick, double x) { return tick.point.x < x; });
    for (auto tick = first; tick != rib.ticks.end() && tick->point.x <= shown->right() + kTickTextHeight; ++tick) {
        // Asked at the first tick and then at every 256th, so the callback costs little. A refusal
        // returns before the curve is drawn, so the caller must discard the output.
        if (goOn && (tick - rib.ticks.begin()) % 256 == 0 && !goOn(std::size_t(tick - rib.ticks.begin())))
            return;
        // A tick reaches from the bottom of its label box up to its point on the curve, or to the
        // baseline if that is higher. It is skipped when this stretch lies wholly above or wholly
        // below the window.
        if (tick->labelBox.bottom > shown->top() || std::max(tick->point.y, 0.0) < shown->bottom)
            continue;
        painter.setPen(penMm(kLineWidth, units));
        painter.drawLine(map({tick->point.x, 0}), map({tick->point.x, -kTickLength}));
        // A thin dotted line leads from the baseline up to the curve at this tick.
        painter.setPen(penMm(kLineWidth / 2, units, Qt::DotLine));
        painter.drawLine(map({tick->point.x, 0}), map(tick->point));
        // Upright below the baseline, reading downwards, in the label's own row.
        drawTextMm(painter, map({tick->point.x - kTickTextHeight * 0.35, tick->labelBox.top()}), kTickTextHeight, units,
                   QString::fromStdString(tick->label), 90 + 180);
    }

    // The curve is drawn whole even for a single tile; the clip set by the tile page cuts it.
    painter.setPen(penMm(kCurveWidth, units));
    painter.drawPolyline(curveOf(rib, map));
}

void drawMark(QPainter &painter, QPointF at, double units)
{
    // The arms reach half the mark's size from the centre, and the circle has half that radius, so
    // the cross sticks out beyond it.
    const double half = kMarkSize / 2 * units;
    painter.setPen(penMm(kLineWidth, units));
    painter.drawLine(at - QPointF(half, 0), at + QPointF(half, 0));
    painter.drawLine(at - QPointF(0, half), at + QPointF(0, half));
    painter.drawEllipse(at, half / 2, half / 2);
}

// The printed sheets at their places on the rib, scaled into the box: each numbered where
// there is room, the current one filled, the rib's outline across them.
void drawSheetMap(QPainter &painter, const RibTemplate &rib, const PageLayout &layout, const QRectF &box,
                  const PageTile *current)
{
    const double k = kPointsPerMm;
    double left = rib.sheet.left;
    double right = rib.sheet.right();
    double bottom = rib.sheet.bottom;
    double top = rib.sheet.top();
    // The tiles may reach past the sheet, so the map has to cover both.
    for (const PageTile &tile : layout.tiles) {
        left = std::min(left, tile.area.left);
        right = std::max(right, tile.area.right());
        bottom = std::min(bottom, tile.area.bottom);
        top = std::max(top, tile.area.top());
    }
    const double scale = std::min(box.width() / (right - left), box.height() / (top - bottom));
    // The box is in page millimetres: the scale takes sheet millimetres to page millimetres, and k
    // takes those on to points.
    const SheetMapping map{{left, top}, box.topLeft() * k, scale * k};
    painter.setPen(QPen(Qt::black, 0.5));
    for (const PageTile &tile : layout.tiles) {
        const QRectF cell(map({tile.area.left, tile.area.top()}), map({tile.area.right(), tile.area.bottom}));
        const bool filled = current && tile.page == current->page;
        painter.setBrush(filled ? QBrush(QColor(200, 200, 200)) : QBrush(Qt::NoBrush));
        painter.drawRect(cell);
        // The digits take 30 % of the cell's height, at most 5 mm: a 10 mm cell gets 3 mm digits,
        // a 20 mm one 5 mm. Below 1.5 mm, which means cells lower than 5 mm, no number is drawn.
        // With a current tile the numbers are left out altogether.
        const double number = std::min(5.0, cell.height() / k * 0.3);
        if (!current && number >= 1.5) {
            const QString page = QString::number(tile.page);
            // Text starts at its baseline's left end, so it is moved left by 0.3 of its height per
            // digit and down by 0.36 to sit about in the middle of the cell.
            drawTextMm(painter, cell.center() + QPointF(-number * 0.3 * page.size(), number * 0.36) * k, number, k,
                       page);
        }
    }
    // Without this the outline could be filled with the last cell's grey and hide the map.
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(Qt::black, 0.8));
    QPolygonF outline = curveOf(rib, map);
    // The curve is closed through the foot of the rim and the baseline's start; drawPolygon adds
    // the last side.
    outline << map({rib.radius, 0}) << map({0, 0});
    painter.drawPolygon(outline);
}

QPointF points(QPointF mm)
{
    // 25.4 mm become 72 points.
    return mm * kPointsPerMm;
}

void drawPageText(QPainter &painter, const PageText &text)
{
    drawTextMm(painter, points(text.baseline), text.height, kPointsPerMm, text.text);
}

void drawCoverPage(QPainter &painter, const RibTemplate &rib, const PageLayout &layout)
{
    // The layout of the page comes ready in millimetres. No current tile is passed to the map, so
    // here its sheets are numbered and none is filled.
    const CoverPage page = coverPage(rib, layout);
    for (const PageText &text : page.texts)
        drawPageText(painter, text);
    painter.setPen(penMm(kLineWidth * 2, kPointsPerMm));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRectF(points(page.square.topLeft()), points(page.square.bottomRight())));
    drawSheetMap(painter, rib, layout, page.map, nullptr);
}

void drawTilePage(QPainter &painter, const RibTemplate &rib, const PageLayout &layout, const PageTile &tile)
{
    const double k = kPointsPerMm;
    const TilePageFrame frame = tilePageFrame(layout, tile);
    const QRectF content(points(frame.content.topLeft()), points(frame.content.bottomRight()));
    // The tile's top left corner goes to the content's top left corner at exactly k, so the print
    // is true to size.
    const SheetMapping map{{tile.area.left, tile.area.top()}, content.topLeft(), k};

    painter.save();
    // Lines and labels may start outside the tile; the clip keeps them out of the page's margins.
    // It is lifted again before the name and the small map are drawn, since it would cut them too.
    painter.setClipRect(content);
    drawSheet(painter, rib, map, tile.area);
    for (const PointMm &mark : layout.marks)
        drawMark(painter, map(mark), k);
    painter.restore();

    // The overlap with the next tiles, as thin dashes.
    painter.setPen(penMm(kLineWidth / 2, k, Qt::DashLine));
    // The last column has no neighbour on the right and the last row none below, so they get no
    // dashes.
    if (tile.column + 1 < layout.columns)
        painter.drawLine(QPointF(content.right() - kTileOverlap * k, content.top()),
                         QPointF(content.right() - kTileOverlap * k, content.bottom()));
    if (tile.row + 1 < layout.rows)
        painter.drawLine(QPointF(content.left(), content.bottom() - kTileOverlap * k),
                         QPointF(content.right(), content.bottom() - kTileOverlap * k));

    drawPageText(painter, frame.name);
    drawSheetMap(painter, rib, layout, frame.map, &tile);
}

// Runs a save whose drawing the progress may stop: a stop is TemplateCancelled, not a failure.
void saveStoppable(const QString &path, const std::function<bool(QIODevice &, bool &)> &write)
{
    // Set by the callback and read after saveFile has thrown, which is how a stop is recognised in
    // the handler.
    bool stopped = false;
    try {
        // A stop counts as a failed write even if the callback itself reports success.
        saveFile(path, [&](QIODevice &device) { return write(device, stopped) && !stopped; });
    } catch (const Exception &) {
        if (stopped)
            throw TemplateCancelled{};
        throw;
    }
}

} // namespace

void writeRibTemplatePdf(const RibTemplate &rib, Paper paper, const QString &path, const DrawingProgress &progress)
{
    const PageLayout layout = tilePages(rib, paper);
    saveStoppable(path, [&](QIODevice &device, bool &stopped) {
        QPdfWriter writer(&device);
        writer.setTitle(QStringLiteral("Шаблон ребра"));
        writer.setCreator(QStringLiteral("Zorvan"));
        writer.setResolution(72); // device units are PDF points
        writer.setPageSize(QPageSize(QSizeF(layout.pageWidth, layout.pageHeight), QPageSize::Millimeter));
        // With no margins the painter's origin is the corner of the paper, as the page positions
        // expect.
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        QPainter painter;
        if (!painter.begin(&writer))
            return false;
        painter.setRenderHint(QPainter::Antialiasing);
        drawCoverPage(painter, rib, layout);
        for (std::size_t i = 0; i < layout.tiles.size(); ++i) {
            // Asked before each tile with the number already drawn, so the first call passes 0,
            // when just the cover exists.
            if (progress && !progress(i, layout.tiles.size())) {
                stopped = true;
                painter.end();
                return false;
            }
            // The writer starts on its first page, which the cover has taken, so every tile begins
            // with a new one.
            writer.newPage();
            drawTilePage(painter, rib, layout, layout.tiles[i]);
        }
        return painter.end();
    });
}

void writeRibTemplateSvg(const RibTemplate &rib, const QString &path, const DrawingProgress &progress)
{
    saveStoppable(path, [&](QIODevice &device, bool &stopped) {
        QSvgGenerator generator;
        generator.setOutputDevice(&device);
        generator.setTitle(QStringLiteral("Шаблон ребра"));
        generator.setDescription(QString::fromStdString(rib.summary));
        // User units are millimetres; the size says so to the program that opens the file.
        generator.setResolution(254);
        // At 254 units per inch there are 10 to the millimetre, so sizes are rounded up to a
        // tenth: 300.05 mm becomes 3001 units, or 300.1 mm. The view box keeps the exact
        // millimetres.
        generator.setSize(QSize(qCeil(rib.sheet.width * 10), qCeil(rib.sheet.height * 10)));
        generator.setViewBox(QRectF(0, 0, rib.sheet.width, rib.sheet.height));
        QPainter painter;
        if (!painter.begin(&generator))
            return false;
        const auto goOn = [&](std::size_t done) {
            // Without a progress callback this is always false and the drawing runs to its end.
            stopped = progress && !progress(done, rib.ticks.size());
            return !stopped;
        };
        // The sheet's top left corner becomes the view box's origin, and the scale of 1 keeps
        // coordinates in millimetres.
        drawSheet(painter, rib, SheetMapping{{rib.sheet.left, rib.sheet.top()}, QPointF(0, 0), 1.0}, std::nullopt,
                  goOn);
        // The painter is ended first, whether or not the drawing was stopped.
        return painter.end() && !stopped;
    });
}
