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

// A result field's caption before it and its unit after it.
struct ResultCaption
{
    const char *caption;
    const char *unit; // empty where the figure has none
};

// The page's captions, which the command line prints with the figures.
struct ExistingDishCaptions
{
    ResultCaption fd{"f/D", ""};
    ResultCaption focus{"Фокус", "mm"};
    ResultCaption apertureAngle{"Угол раскрыва", "Градусов"};
    ResultCaption edgeLoss{"Потери на краю", "дБ"};
};
inline constexpr ExistingDishCaptions kExistingDishCaptions{};

// The result, or the message of the first failed check. Conversion errors and floating-point
// faults are thrown to the caller.
Outcome<ExistingDishResult> calculateExistingDish(const ExistingDishFields &fields, const MathLibrary &math);

// The four results, each on a line with its caption and unit: "Фокус 1200.00 mm".
ReportLines existingDishLines(const ExistingDishResult &result);
