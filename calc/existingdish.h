// Works back from a measured dish: f/D, focal length, aperture angle and edge loss.
#pragma once

#include "calc/outcome.h"
#include "runtime/mathlibrary.h"

#include <string>

// Both fields start empty.
struct ExistingDishFields
{
    std::string diameter;
    std::string depth;
};

// The texts of the four result fields, computed together so that a fault changes none.
struct ExistingDishResult
{
    std::string fd;
    std::string focus;
    std::string apertureAngle;
    std::string edgeLoss;
};

// The result, or the message of the first failed check. Conversion errors and floating-point
// faults are thrown to the caller.
Outcome<ExistingDishResult> calculateExistingDish(const ExistingDishFields &fields, const MathLibrary &math);
