// A measured dish: the true paraboloid fitted to measured points by least squares, the
// points' departure from it along its normal, and what that costs in gain at each band.
#pragma once

#include "calc/drawinggeometry.h"
#include "calc/outcome.h"
#include "physics/paraboloidfit.h"

#include <optional>
#include <string>
#include <vector>

struct MeasuredPoint
{
    double x = 0;
    double y = 0;     // a surface point's second coordinate; 0 on a profile
    double value = 0; // a profile's depth below the straight edge, or a surface's height
};

enum class PointKind {
    Profile, // x_mm, depth_mm along one diameter: depth = c − a·(x − x0)²
    Surface, // x_mm, y_mm, z_mm: z = b·((x − x0)² + (y − y0)²) + c
};

struct RuzeLoss
{
    int mhz = 0;
    double lossDb = 0;
};

// What an offset dish's points say of it: the projected aperture, its centre off the axis,
// and the rim's width, height and depth that the tape would give.
struct OffsetOfFit
{
    double apertureMm = 0; // W
    double offsetMm = 0;   // y_c
    double offsetAngleDeg = 0;
    double heightMm = 0; // H
    double depthMm = 0;  // d
};

// The standard errors of what a fit found, from the covariance of its parameters.
struct DishFitErrors
{
    double focus = 0; // mm
    double vertexX = 0;
    double vertexY = 0;
    double tiltDeg = 0;
};

struct DishFit
{
    PointKind kind = PointKind::Profile;
    double curvature = 0; // a or b, per mm
    double focus = 0;     // 1 / (4 curvature), mm
    double vertexX = 0;
    double vertexY = 0;
    double vertexValue = 0; // a profile's depth at the vertex, a surface's height
    double tiltDeg = 0;     // the axis from the depth or z axis
    double tiltXDeg = 0;    // a surface's axis leaning towards x, and towards y
    double tiltYDeg = 0;
    double diameter = 0;                 // entered, or twice the farthest point from the axis
    double rimDepth = 0;                 // the fitted paraboloid's depth at the rim
    std::vector<double> deviations;      // each point's, along the normal, mm; outwards positive
    std::vector<DishPoint> local;        // each point in the dish's frame
    std::vector<std::size_t> excluded;   // farther than 4 robust standard deviations, left out
    std::vector<std::size_t> farButKept; // as far, but kept: without them too few points were left
    bool oneSided = false;               // a profile with its points on one side of the vertex
    std::optional<DishFitErrors> errors; // where the points determine every parameter
    std::size_t parameters = 0;          // fitted: the vertex, the axis's tilt, the focus
    double rms = 0;                    // of the points kept, each weighted by the aperture it stands for, over n − p
    std::size_t largest = 0;           // the point of the largest deviation
    std::vector<RuzeLoss> losses;      // at each band of kRuzeBands
    std::optional<int> bestBand;       // the highest band with a loss under 1 dB
    std::optional<OffsetOfFit> offset; // where the points lie off the axis
};

// The bands the fit reports on, MHz.
inline constexpr int kRuzeBands[] = {144, 432, 1296, 2320, 3400, 5760, 10368, 24048};

// Ruze's loss at each band for a surface error, and the highest band where it is under 1 dB.
std::vector<RuzeLoss> ruzeLosses(double rmsMm);
std::optional<int> highestBandUnder1Db(const std::vector<RuzeLoss> &losses);

// The fit, with the vertex, the axis's direction and the focus free (Levenberg–Marquardt on
// the normal distances), or the message when it cannot be made: fewer than three points more
// than the unknowns, points on one line, or a surface that curves away (no dish). Points
// farther than 4 robust standard deviations are left out and named. A diameter of 0 or less
// takes the points' own.
Outcome<DishFit> fitDish(PointKind kind, const std::vector<MeasuredPoint> &points, double diameter = 0);

// The rim diameter a user gives the fit: empty for the points' own (0), else a positive
// number of mm; the message, or nothing.
std::optional<CheckMessage> readFitDiameter(const std::string &text, double &mm);

// Points from CSV: a header naming "x_mm,depth_mm" or "x_mm,y_mm,z_mm" in any order (or none,
// the columns in that order, by their count), then one point a row; the message names the
// line and column that cannot be read.
// The largest points file read, and the most points fitted; more is refused, never read in
// part (a fine 3-D scan of a dish is some tens of thousands).
constexpr std::size_t kMaxPointsFileSize = 8 * 1024 * 1024;
constexpr std::size_t kMaxFitPoints = 200000;

struct PointTable
{
    PointKind kind = PointKind::Profile;
    std::vector<MeasuredPoint> points;
};
Outcome<PointTable> readPointsCsv(const std::string &text, const std::string &fileName);

// A cell of the fit window's table: its text, and the number it shows where a file gave it,
// which is taken as it is (a number printed and read back need not be the same number).
struct PointCell
{
    std::string text;
    std::optional<double> number;
};
// The table's rows as points of the kind, as a file's rows are read: blank rows left out, the
// first row that does not read said.
Outcome<std::vector<MeasuredPoint>> readPointRows(PointKind kind, const std::vector<std::vector<PointCell>> &rows);

// The fit's lines for the reports: "Фокус …", "СКО …", the vertex, the largest deviation,
// the dish, and the table of bands.
std::vector<std::string> dishFitLines(const DishFit &fit, const std::vector<MeasuredPoint> &points);
