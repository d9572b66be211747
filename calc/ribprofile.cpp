// The rib of the design: its coordinate table at the chosen step and its length.
#include "calc/design.h"

#include "calc/geometry.h"
#include "runtime/formatting.h"

namespace {

constexpr int kLengthSegments = 2000;

std::string ribRow(Double x, Double y)
{
    return twoDecimals(x.value()) + " , " + twoDecimals(y.value()) + " ";
}

} // namespace

ReportLines DesignCalculation::MakeRibTable() const
{
    ReportLines rows;
    const Double radius = diameter * 0.5;
    // x advances by repeated addition, so after n rows it is the rounded sum of n steps.
    Double x = 0;
    while (radius > x) {
        rows.push_back(ribRow(x, ParabolaHeight(x, diameter, fd)));
        x = step + x;
    }
    if (radius > x - step) {
        const std::string rim = ribRow(radius, ParabolaHeight(radius, diameter, fd));
        // A sum of inexact steps can end a hair below the rim and print as the rim row.
        if (!rows.empty() && rows.back() == rim)
            rows.pop_back();
        rows.push_back(rim);
    }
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
