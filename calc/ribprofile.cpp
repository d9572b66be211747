// The rib of the design: its coordinate table at the chosen step and its length.
#include "calc/ribprofile.h"

#include "calc/design.h"
#include "calc/geometry.h"
#include "runtime/formatting.h"

namespace {

constexpr int kLengthSegments = 2000;

std::string ribRow(const RibPoint &point)
{
    std::string row;
    row.reserve(24);
    appendFixedDecimals(row, point.x.value(), 2);
    row += " , ";
    appendFixedDecimals(row, point.y.value(), 2);
    row += ' ';
    return row;
}

} // namespace

std::vector<RibPoint> ribTablePoints(Double diameter, Double fd, Double step)
{
    std::vector<RibPoint> points;
    const Double radius = diameter * 0.5;
    // x advances by repeated addition, so after n rows it is the rounded sum of n steps.
    Double x = 0;
    while (radius > x) {
        points.push_back({x, ParabolaHeight(x, diameter, fd)});
        x = step + x;
    }
    if (radius > x - step) {
        const RibPoint rim{radius, ParabolaHeight(radius, diameter, fd)};
        // A sum of inexact steps can end a hair below the rim: a row whose x prints as the
        // rim's would stand twice at one place of the rib for the builder.
        if (!points.empty() && twoDecimals(points.back().x.value()) == twoDecimals(radius.value()))
            points.pop_back();
        points.push_back(rim);
    }
    return points;
}

ReportLines DesignCalculation::MakeRibTable() const
{
    const std::vector<RibPoint> points = ribTablePoints(diameter, fd, step);
    ReportLines rows;
    rows.reserve(points.size());
    for (const RibPoint &point : points)
        rows.push_back(ribRow(point));
    return rows;
}

void DesignCalculation::CalcRibLength(const MathLibrary &math)
{
    const Double radius = diameter * 0.5;
    const Double dx = radius / kLengthSegments;
    Double px = 0;
    Double py = 0;
    Double sum = 0;
    Double x = 0;
    for (int point = 0; point <= kLengthSegments; ++point) {
        // The walk ends on the rim itself, however the repeated sum of dx rounds.
        if (point == kLengthSegments)
            x = radius;
        // A negative diameter walks no point at all.
        if (x > radius)
            break;
        const Double y = ParabolaHeight(x, diameter, fd);
        sum = sum + math.sqrt((px - x) * (px - x) + (py - y) * (py - y));
        px = x;
        py = y;
        x = dx + x;
    }
    ribLength = sum;
}
