// The existing-dish calculation: both emptiness checks come before any conversion.
#include "calc/existingdish.h"

#include "calc/geometry.h"
#include "runtime/conversions.h"
#include "runtime/formatting.h"

// Turns the typed diameter and depth into f/D, and from f/D derives the focus, aperture angle and
// edge loss, each rounded to text only at the end. existingDishLines later joins those texts to
// their captions.
Outcome<ExistingDishResult> calculateExistingDish(const ExistingDishFields &fields, const MathLibrary &math)
{
    if (fields.diameter.empty())
        return CheckMessage{"直径を入れて下さい"};
    if (fields.depth.empty())
        return CheckMessage{"深さを入れて下さい"};
    const Double diameter = StrToFloat(fields.diameter);
    // Diameter and depth both stand in the divisor of f/D below, so neither may be zero.
    if (diameter == 0)
        return CheckMessage{"直径がゼロです"};
    const Double depth = StrToFloat(fields.depth);
    if (depth == 0)
        return CheckMessage{"深さがゼロです"};

    // The focal length of a paraboloid of rim radius D / 2 and depth d, over D.
    const Extended radius = diameter * 0.5;
    // For D = 1000 and d = 100 this is 250000 / 400000 = 0.625, a focus of 625 mm.
    const Double fd = radius * radius / (depth * 4 * diameter);
    const Double focus = diameter * fd;
    // With a dish deeper than its focus the second argument is negative, and atan2 then gives a
    // half angle past 90°, which a plain arctangent of the quotient would not.
    const Double halfAngle = math.atan2(diameter * 0.5, focus - depth);
    const Double apertureAngle = RadToDeg(2 * halfAngle);
    const Double edgeLoss = EdgeLoss(fd, math);
    return ExistingDishResult{
        twoDecimals(fd.value()),
        twoDecimals(focus.value()),
        twoDecimals(apertureAngle.value()),
        twoDecimals(edgeLoss.value()),
    };
}

ReportLines existingDishLines(const ExistingDishResult &result)
{
    const auto line = [](const ResultCaption &caption, const std::string &figure) {
        // An empty unit, as f/D has, adds no trailing space.
        return std::string(caption.caption) + " " + figure + (*caption.unit ? std::string(" ") + caption.unit : "");
    };
    const ExistingDishCaptions &c = kExistingDishCaptions;
    return {line(c.fd, result.fd), line(c.focus, result.focus), line(c.apertureAngle, result.apertureAngle),
            line(c.edgeLoss, result.edgeLoss)};
}
