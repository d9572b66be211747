// The cross-section of a dish across its whole diameter, with the focus and the feed's view.
#pragma once

#include "calc/drawinggeometry.h"
#include "calc/outcome.h"
#include "runtime/mathlibrary.h"

#include <string>
#include <vector>

struct DishProfile
{
    double radius = 0;
    double depth = 0;
    double focus = 0;           // the focal length: the focus is at (0, focus)
    std::vector<PointMm> curve; // from one rim through the vertex to the other
    std::string angleText;      // the aperture angle
    std::string focusText;
    std::string depthText;
    std::string diameterText;
};

// The profile, or a message for a diameter or f/D of 0 or below.
Outcome<DishProfile> dishProfile(double diameter, double fd, const MathLibrary &math);
