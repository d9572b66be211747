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
// Text height of the tick labels; turned to read downwards, a label takes this much of x.
constexpr double kTickTextHeight = 2.5;
constexpr double kTickLength = 3;

struct RibTick
{
    PointMm point; // on the curve
    std::string label;
    // Labels closer than a text height apart stand in rows below one another, row 0 nearest
    // the baseline, each at its own tick's x.
    int row = 0;
    RectMm labelBox; // where the label's text lies
};

struct RibTemplate
{
    double radius = 0;
    double depth = 0;
    std::vector<PointMm> curve; // from the vertex to the rim
    std::vector<RibTick> ticks; // at the table's x values, every one labelled
    RectMm sheet;               // everything drawn, with room for the labels below the baseline
    std::string summary;        // diameter, f/D, focal length, depth, rib length
};

// How long a tick label is along its text, in millimetres, at kTickTextHeight.
double tickLabelLength(const std::string &label);

// The template of a design, or a message when it cannot be drawn: a diameter or f/D of 0 or
// below, or a rib longer or deeper than a workshop can use.
Outcome<RibTemplate> ribTemplate(const RibDesign &design);

enum class Paper { A4, Letter };

struct PageTile
{
    int row = 0;    // from the top
    int column = 0; // from the left
    int page = 0;   // its page in the PDF, the cover being page 1
    RectMm area;    // the part of the sheet this page shows
};

struct PageLayout
{
    double pageWidth = 0; // the paper, turned as the layout needs it
    double pageHeight = 0;
    int rows = 0;
    int columns = 0;
    // Row by row, from the top left; a tile that shows nothing of the rib is left out.
    std::vector<PageTile> tiles;
    // Alignment marks, each in the overlap of two printed tiles and clear of the curve.
    std::vector<PointMm> marks;
};

// Nothing is printed nearer the paper's edge than this; the head of a tile page, its name
// and the small map, takes the band below the top margin.
constexpr double kPageMargin = 10;
constexpr double kPageHeadBand = 9;
constexpr double kTileOverlap = 10;
constexpr double kMarkSize = 4;
// A mark's centre stays this far from the curve, so that the mark never touches the cut.
constexpr double kMarkClearance = 4;

// The sheet cut into overlapping tiles on the paper, upright or turned, whichever prints
// fewer pages.
PageLayout tilePages(const RibTemplate &rib, Paper paper);
