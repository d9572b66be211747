// Rib template geometry.
#include "calc/ribtemplate.h"

#include "calc/geometry.h"
#include "runtime/formatting.h"

#include <algorithm>
#include <cmath>

namespace {

// Larger than any rib an amateur bends, small enough to print.
constexpr double kMaxExtent = 5000;
constexpr double kSideMargin = 10;
// Below the baseline the tick labels stand upright, as long as a label's text.
constexpr double kLabelRoom = 40;
constexpr double kLabelSpacing = 4;
constexpr int kMinSegments = 16;

double height(double x, double focus)
{
    return x * x / (4 * focus);
}

} // namespace

Outcome<RibTemplate> ribTemplate(const RibDesign &design)
{
    const double diameter = design.diameter.value();
    const double fd = design.fd.value();
    if (!(diameter > 0) || !(fd > 0))
        return CheckMessage{"リブの型紙は直径とf/D比が正の値のときだけ作れます"};
    RibTemplate rib;
    rib.radius = diameter * 0.5;
    const double focus = diameter * fd;
    rib.depth = height(rib.radius, focus);
    if (!(rib.radius <= kMaxExtent) || !(rib.depth <= kMaxExtent))
        return CheckMessage{"リブの型紙が大きすぎます（5 m まで）"};

    // A chord of width w sags a w² / (16 F) below the parabola at most.
    const double widest = std::sqrt(16 * kCurveTolerance * focus) * 0.9;
    const int segments = std::max(kMinSegments, static_cast<int>(std::ceil(rib.radius / widest)));
    for (int i = 0; i <= segments; ++i) {
        const double x = i == segments ? rib.radius : rib.radius * i / segments;
        rib.curve.push_back({x, height(x, focus)});
    }

    double lastLabelled = -kLabelSpacing;
    for (const RibPoint &point : ribTablePoints(design.diameter, design.fd, design.step)) {
        RibTick tick{{point.x.value(), point.y.value()},
                     twoDecimals(point.x.value()) + " , " + twoDecimals(point.y.value())};
        const bool rim = point.x.value() == rib.radius;
        tick.labelled = rim || point.x.value() - lastLabelled >= kLabelSpacing;
        // The rim's label wins over one just before it.
        if (rim && !rib.ticks.empty() && rib.radius - lastLabelled < kLabelSpacing)
            rib.ticks.back().labelled = false;
        if (tick.labelled)
            lastLabelled = point.x.value();
        rib.ticks.push_back(std::move(tick));
    }

    rib.sheet = {-kSideMargin, -kLabelRoom, rib.radius + 2 * kSideMargin, rib.depth + kLabelRoom + kSideMargin};
    rib.summary = "D " + twoDecimals(diameter) + " mm, f/D " + twoDecimals(fd) + ", F " + twoDecimals(focus)
                  + " mm, глубина " + twoDecimals(rib.depth) + " mm, длина ребра "
                  + twoDecimals(design.ribLength.value()) + " mm";
    return rib;
}

namespace {

struct Grid
{
    int columns;
    int rows;
};

int tilesAlong(double length, double printable)
{
    return std::max(1, static_cast<int>(std::ceil((length - kTileOverlap) / (printable - kTileOverlap) - 1e-9)));
}

Grid gridFor(const RectMm &sheet, double pageWidth, double pageHeight)
{
    return {tilesAlong(sheet.width, pageWidth - 2 * kPageMargin), tilesAlong(sheet.height, pageHeight - 2 * kPageMargin)};
}

// The centres of the overlaps, and of each tile's own part, along one side.
std::vector<double> markPositions(double start, int tiles, double step, double printable)
{
    std::vector<double> positions;
    for (int i = 0; i < tiles; ++i) {
        positions.push_back(start + i * step + printable / 2);
        if (i + 1 < tiles)
            positions.push_back(start + (i + 1) * step + kTileOverlap / 2);
    }
    return positions;
}

} // namespace

PageLayout tilePages(const RectMm &sheet, Paper paper)
{
    const double shortSide = paper == Paper::A4 ? 210 : 215.9;
    const double longSide = paper == Paper::A4 ? 297 : 279.4;
    const Grid upright = gridFor(sheet, shortSide, longSide);
    const Grid turned = gridFor(sheet, longSide, shortSide);
    const bool turn = turned.columns * turned.rows < upright.columns * upright.rows;

    PageLayout layout;
    layout.pageWidth = turn ? longSide : shortSide;
    layout.pageHeight = turn ? shortSide : longSide;
    const Grid grid = turn ? turned : upright;
    layout.columns = grid.columns;
    layout.rows = grid.rows;
    const double printableWidth = layout.pageWidth - 2 * kPageMargin;
    const double printableHeight = layout.pageHeight - 2 * kPageMargin;
    const double stepX = printableWidth - kTileOverlap;
    const double stepY = printableHeight - kTileOverlap;
    for (int row = 0; row < grid.rows; ++row) {
        for (int column = 0; column < grid.columns; ++column) {
            const double left = sheet.left + column * stepX;
            const double top = sheet.top() - row * stepY;
            layout.tiles.push_back({row, column, {left, top - printableHeight, printableWidth, printableHeight}});
        }
    }

    // Downward from the top for y, so that the positions match the tiles' rows.
    const std::vector<double> xs = markPositions(sheet.left, grid.columns, stepX, printableWidth);
    std::vector<double> ys = markPositions(0, grid.rows, stepY, printableHeight);
    for (double &y : ys)
        y = sheet.top() - y;
    for (std::size_t i = 0; i < xs.size(); ++i) {
        for (std::size_t j = 0; j < ys.size(); ++j) {
            // Only where tiles overlap: an odd index is an overlap's centre.
            if (i % 2 == 1 || j % 2 == 1)
                layout.marks.push_back({xs[i], ys[j]});
        }
    }
    return layout;
}
