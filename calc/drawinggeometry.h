// Plain millimetre geometry shared by the drawings; y points up.
#pragma once

struct PointMm
{
    double x = 0;
    double y = 0;
};

struct RectMm
{
    double left = 0;
    double bottom = 0;
    double width = 0;
    double height = 0;

    double right() const { return left + width; }
    double top() const { return bottom + height; }
};
