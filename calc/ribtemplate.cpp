// Rib template geometry.
#include "calc/ribtemplate.h"

#include "calc/geometry.h"
#include "runtime/formatting.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <functional>
#include <iterator>
#include <queue>
#include <string>
#include <utility>

namespace {

// Larger than any rib an amateur bends, small enough to print: with its labels the sheet
// stays within it too, so that a template is at most a few hundred pages.
constexpr double kMaxExtent = 5000;
// A 5 m rib marked every quarter of a millimetre; more is no template a hand can follow.
constexpr std::size_t kMaxTicks = 20001;
constexpr double kSideMargin = 10;
// Between the tick and its label, and between two rows of labels.
constexpr double kLabelGap = 1;
constexpr double kLabelRowGap = 2;
// A small or flat rib would meet the tolerance with very few chords; this keeps its curve finely
// divided all the same.
constexpr int kMinSegments = 16;

// The parabola with its vertex at the origin, all in mm: a focus of 400 at x 500 gives 250000 /
// 1600 = 156.25.
double height(double x, double focus)
{
    return x * x / (4 * focus);
}

// Each tick's label in the first row where it keeps a text height from the label before it,
// so that every tick has its label however close the steps. The ticks go by x, so a row
// comes free again in the order it was taken: a queue of the taken rows and a heap of the
// free ones find each label's row in logarithmic time.
void placeLabels(std::vector<RibTick> &ticks)
{
    double longest = 0;
    for (const RibTick &tick : ticks)
        longest = std::max(longest, tickLabelLength(tick.label));
    const double rowPitch = longest + kLabelRowGap;
    std::deque<std::pair<double, int>> taken; // the x at which a row comes free, and the row
    std::priority_queue<int, std::vector<int>, std::greater<>> free;
    int rows = 0;
    for (RibTick &tick : ticks) {
        while (!taken.empty() && tick.point.x - taken.front().first >= kTickTextHeight) {
            free.push(taken.front().second);
            taken.pop_front();
        }
        int row = rows;
        if (!free.empty()) {
            row = free.top();
            free.pop();
        } else {
            ++rows;
        }
        taken.emplace_back(tick.point.x, row);
        tick.row = row;
        const double top = -kTickLength - kLabelGap - double(row) * rowPitch;
        const double length = tickLabelLength(tick.label);
        tick.labelBox = {tick.point.x - 0.45 * kTickTextHeight, top - length, 0.9 * kTickTextHeight, length};
    }
}

} // namespace

double tickLabelLength(const std::string &label)
{
    // DejaVu Sans advances, in ems: digits 0.636, the punctuation and the blank 0.318.
    double ems = 0;
    // The widths are rounded up, so a box comes out slightly long rather than short. "100.00 ,
    // 6.25" has 8 digits and 5 other characters: 8 * 0.64 + 5 * 0.32 = 6.72 ems.
    for (const char c : label)
        ems += c >= '0' && c <= '9' ? 0.64 : c == '-' ? 0.37 : 0.32;
    return ems * kTickTextHeight;
}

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

    const std::vector<RibPoint> table = ribTablePoints(design.diameter, design.fd, design.step);
    if (table.size() > kMaxTicks)
        return CheckMessage{"リブの型紙の目盛りが多すぎます（" + std::to_string(table.size()) + " 本、"
                            + std::to_string(kMaxTicks) + " 本まで）。ステップを大きくしてください"};
    for (const RibPoint &point : table)
        rib.ticks.push_back({{point.x.value(), point.y.value()},
                             twoDecimals(point.x.value()) + " , " + twoDecimals(point.y.value()),
                             0,
                             {}});
    placeLabels(rib.ticks);

    double lowest = -kTickLength;
    for (const RibTick &tick : rib.ticks)
        lowest = std::min(lowest, tick.labelBox.bottom);
    const double below = kSideMargin - lowest;
    rib.sheet = {-kSideMargin, -below, rib.radius + 2 * kSideMargin, rib.depth + below + kSideMargin};
    if (!(below <= kMaxExtent))
        return CheckMessage{"リブの型紙の目盛りの文字が重なりすぎます（下に " + twoDecimals(below / 1000)
                            + " m、5 m まで）。ステップを大きくしてください"};
    rib.summary = "D " + twoDecimals(diameter) + " mm, f/D " + twoDecimals(fd) + ", F " + twoDecimals(focus)
                  + " mm, глубина " + twoDecimals(rib.depth) + " mm, длина ребра "
                  + twoDecimals(design.ribLength.value()) + " mm";
    return rib;
}

namespace {

struct Segment
{
    PointMm a;
    PointMm b;
};

bool overlaps(const RectMm &a, const RectMm &b)
{
    // Boxes that merely touch count as overlapping.
    return a.left <= b.right() && b.left <= a.right() && a.bottom <= b.top() && b.bottom <= a.top();
}

// Whether any part of the segment lies in the rectangle (Liang and Barsky's clipping).
bool crosses(const Segment &s, const RectMm &r)
{
    // t0 to t1 is the part of the segment still inside after each edge. From (0,0) to (10,0)
    // against a box from x 4 to 6 at that height, the left edge raises t0 to 0.4 and the right
    // lowers t1 to 0.6, so it crosses.
    double t0 = 0;
    double t1 = 1;
    const double dx = s.b.x - s.a.x;
    const double dy = s.b.y - s.a.y;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {s.a.x - r.left, r.right() - s.a.x, s.a.y - r.bottom, r.top() - s.a.y};
    for (int i = 0; i < 4; ++i) {
        // The segment runs parallel to this edge: it is either wholly outside or not limited by
        // it. A segment of no length comes here for all four edges and so is tested as a point.
        if (p[i] == 0) {
            if (q[i] < 0)
                return false;
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
        if (t0 > t1)
            return false;
    }
    return true;
}

double distance(PointMm p, const Segment &s)
{
    const double dx = s.b.x - s.a.x;
    const double dy = s.b.y - s.a.y;
    const double squared = dx * dx + dy * dy;
    // Clamping makes the nearer end count when the foot of the perpendicular falls outside the
    // segment; a segment of no length is measured from `a`, without dividing by zero.
    const double t = squared > 0 ? std::clamp(((p.x - s.a.x) * dx + (p.y - s.a.y) * dy) / squared, 0.0, 1.0) : 0;
    return std::hypot(p.x - (s.a.x + t * dx), p.y - (s.a.y + t * dy));
}

std::vector<Segment> curveSegments(const RibTemplate &rib)
{
    std::vector<Segment> segments;
    for (std::size_t i = 1; i < rib.curve.size(); ++i)
        segments.push_back({rib.curve[i - 1], rib.curve[i]});
    return segments;
}

// The lines the sheet draws besides the ticks: the curve, the baseline, the rim.
std::vector<Segment> outline(const RibTemplate &rib)
{
    std::vector<Segment> lines = curveSegments(rib);
    lines.push_back({{0, 0}, {rib.radius, 0}});
    lines.push_back({{rib.radius, 0}, {rib.radius, rib.depth}});
    return lines;
}

// Whether the area shows any line or label of the sheet. The ticks go by x, so only those
// near the area are looked at.
bool showsRib(const RibTemplate &rib, const std::vector<Segment> &lines, const RectMm &area)
{
    if (std::any_of(lines.begin(), lines.end(), [&area](const Segment &line) { return crosses(line, area); }))
        return true;
    // The search is widened by a text height on both sides because a label box reaches 0.45 of one
    // past its tick: a label can show in the area while its tick lies outside.
    auto tick = std::lower_bound(rib.ticks.begin(), rib.ticks.end(), area.left - kTickTextHeight,
                                 [](const RibTick &t, double x) { return t.point.x < x; });
    for (; tick != rib.ticks.end() && tick->point.x <= area.right() + kTickTextHeight; ++tick) {
        if (crosses({{tick->point.x, -kTickLength}, tick->point}, area) || overlaps(tick->labelBox, area))
            return true;
    }
    return false;
}

bool clearOfCurve(PointMm at, const std::vector<Segment> &curve)
{
    return std::all_of(curve.begin(), curve.end(),
                       [at](const Segment &s) { return distance(at, s) >= kMarkClearance; });
}

// Two marks along an overlap, one in each half of its length, each as near its half's middle
// as the curve allows; `place` turns a position along the overlap into a point.
void marksAlong(double from, double to, const std::function<PointMm(double)> &place, const std::vector<Segment> &curve,
                std::vector<PointMm> &marks)
{
    // Half a mark plus 2 mm, kept from the overlap's ends and from its middle, so a mark is
    // neither cut off nor run into its partner.
    constexpr double kEnd = kMarkSize / 2 + 2;
    constexpr double kSearchStep = 1;
    const double middle = (from + to) / 2;
    for (const auto &[low, high] : {std::pair{from + kEnd, middle - kEnd}, std::pair{middle + kEnd, to - kEnd}}) {
        const double centre = (low + high) / 2;
        // Goes outward from the half's centre: 0, then 1 mm to each side, then 2, the lower side
        // first. A half too short for a mark gives a negative limit and no pass at all; where no
        // place is clear of the curve, that half goes without a mark.
        for (double offset = 0; offset <= (high - low) / 2; offset += kSearchStep) {
            const double candidates[2] = {centre - offset, centre + offset};
            const auto clear = std::find_if(std::begin(candidates), std::end(candidates),
                                            [&](double at) { return clearOfCurve(place(at), curve); });
            if (clear != std::end(candidates)) {
                marks.push_back(place(*clear));
                break;
            }
        }
    }
}

int tilesAlong(double length, double printable)
{
    // n tiles cover n * (printable - overlap) + overlap. With an overlap of 10 and 190 printable,
    // a length of 500 needs 490 / 180 = 2.72, so 3 tiles, and 370 needs exactly 2. The 1e-9 stops
    // a rounding error from adding a tile there, and a length within the overlap still gets one.
    return std::max(1, static_cast<int>(std::ceil((length - kTileOverlap) / (printable - kTileOverlap) - 1e-9)));
}

PageLayout layoutOn(const RibTemplate &rib, const std::vector<Segment> &lines, double pageWidth, double pageHeight)
{
    PageLayout layout;
    layout.pageWidth = pageWidth;
    layout.pageHeight = pageHeight;
    const double printableWidth = pageWidth - 2 * kPageMargin;
    const double printableHeight = pageHeight - 2 * kPageMargin - kPageHeadBand;
    layout.columns = tilesAlong(rib.sheet.width, printableWidth);
    layout.rows = tilesAlong(rib.sheet.height, printableHeight);
    const double stepX = printableWidth - kTileOverlap;
    const double stepY = printableHeight - kTileOverlap;
    for (int row = 0; row < layout.rows; ++row) {
        for (int column = 0; column < layout.columns; ++column) {
            const double left = rib.sheet.left + column * stepX;
            // y grows upward on the sheet, so row 0 is the top one and each further row lies
            // lower.
            const double top = rib.sheet.top() - row * stepY;
            const RectMm area{left, top - printableHeight, printableWidth, printableHeight};
            // Tiles that would print blank are dropped. The numbers start at 2 and run on without
            // gaps, while row and column keep the place in the full grid.
            if (showsRib(rib, lines, area))
                layout.tiles.push_back({row, column, int(layout.tiles.size()) + 2, area});
        }
    }
    return layout;
}

// Null for a place outside the grid and for a tile dropped as blank, so a join is marked only
// where both pages exist.
const PageTile *tileAt(const PageLayout &layout, int row, int column)
{
    for (const PageTile &tile : layout.tiles) {
        if (tile.row == row && tile.column == column)
            return &tile;
    }
    return nullptr;
}

} // namespace

PageLayout tilePages(const RibTemplate &rib, Paper paper)
{
    const double shortSide = paper == Paper::A4 ? 210 : 215.9;
    const double longSide = paper == Paper::A4 ? 297 : 279.4;
    const std::vector<Segment> lines = outline(rib);
    const PageLayout upright = layoutOn(rib, lines, shortSide, longSide);
    const PageLayout turned = layoutOn(rib, lines, longSide, shortSide);
    // Tiles kept are compared, not grid places; on a tie the upright page stays.
    PageLayout layout = turned.tiles.size() < upright.tiles.size() ? turned : upright;

    const std::vector<Segment> curve = curveSegments(rib);
    for (const PageTile &tile : layout.tiles) {
        const RectMm &area = tile.area;
        // Only the neighbours to the right and below are looked at, so each join is marked once.
        // The next tile begins one overlap before this one's right edge, so half an overlap inward
        // is the middle of the shared strip. Marks are in sheet coordinates and fall on the same
        // spot of the rib on both pages.
        if (tileAt(layout, tile.row, tile.column + 1)) {
            const double x = area.right() - kTileOverlap / 2;
            marksAlong(
                area.bottom, area.top(),
                [x](double y) {
                    return PointMm{x, y};
                },
                curve, layout.marks);
        }
        if (tileAt(layout, tile.row + 1, tile.column)) {
            const double y = area.bottom + kTileOverlap / 2;
            marksAlong(
                area.left, area.right(),
                [y](double x) {
                    return PointMm{x, y};
                },
                curve, layout.marks);
        }
    }
    return layout;
}
