// A full-size rib template: the curve, its reference lines, the ticks, and the tiling of the
// sheet onto printer pages. Millimetres, the vertex at the origin, y the height above it.
#pragma once

#include "calc/drawinggeometry.h"
#include "calc/outcome.h"
#include "calc/ribprofile.h"

#include <string>
#include <vector>

// The curve's chords stay this close to the true parabola.
constexpr double kCurveTolerance = 0.05;
// Text height of the tick labels.
constexpr double kTickTextHeight = 2.5;

struct RibTick
{
    PointMm point; // on the curve
    std::string label;
    bool labelled = true; // false where the label would crowd the one before
};

struct RibTemplate
{
    double radius = 0;
    double depth = 0;
    std::vector<PointMm> curve; // from the vertex to the rim
    std::vector<RibTick> ticks; // at the table's x values
    RectMm sheet; // everything drawn, with room for the labels below the baseline
    std::string summary; // diameter, f/D, focal length, depth, rib length
};

// The template of a design, or a message when it cannot be drawn: a diameter or f/D of 0 or
// below, or a rib longer or deeper than a workshop can use.
Outcome<RibTemplate> ribTemplate(const RibDesign &design);

enum class Paper { A4, Letter };

struct PageTile
{
    int row = 0; // from the top
    int column = 0; // from the left
    RectMm area; // the part of the sheet this page shows
};

struct PageLayout
{
    double pageWidth = 0; // the paper, turned as the layout needs it
    double pageHeight = 0;
    int rows = 0;
    int columns = 0;
    std::vector<PageTile> tiles; // row by row, from the top left
    std::vector<PointMm> marks; // alignment marks, each in the overlap of two or four tiles
};

constexpr double kPageMargin = 10;
constexpr double kTileOverlap = 10;

// The sheet cut into overlapping tiles on the paper, upright or turned, whichever takes fewer
// pages.
PageLayout tilePages(const RectMm &sheet, Paper paper);
