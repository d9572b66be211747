// The rib of a design: the points of its coordinate table, and what a template needs of it.
#pragma once

#include "runtime/checkedarithmetic.h"

#include <vector>

struct RibPoint
{
    Double x;
    Double y;
};

// The points of the rib table: from the vertex at the step, x by repeated addition, then the
// rim itself; a last row whose x would print as the rim's is left out.
std::vector<RibPoint> ribTablePoints(Double diameter, Double fd, Double step);

// What a design run that succeeded leaves for the builder's outputs.
struct RibDesign
{
    Double diameter;
    Double fd;
    Double step;
    Double ribLength;
};
