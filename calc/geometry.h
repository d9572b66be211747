// Geometry of a paraboloid reflector: profile height, aperture angle, edge loss.
#pragma once

#include "runtime/checkedarithmetic.h"
#include "runtime/mathlibrary.h"

// The design page's own value of π, for its angles and its gain; atan2 keeps the exact one.
inline constexpr double kPagePi = 3.1415;

// Height of the profile above the vertex at distance x from the axis: x² / (4 × diameter × fd).
Double ParabolaHeight(Double x, Double diameter, Double fd);

// Radians to degrees with pi taken as 3.1415.
Double RadToDeg(Double x);

// Full angle in degrees under which the focus sees the rim.
Double ApertureAngle(Double fd, const MathLibrary &math);

// Path loss in dB from the focus to the rim, relative to the focus-to-vertex path.
Double EdgeLoss(Double fd, const MathLibrary &math);
