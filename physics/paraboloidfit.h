// The paraboloid with its axis free, in numbers: a point's normal distance from it, the dish's
// frame (vertex, tilts, curvature), the points' aperture weights, and the fit: the axis-fixed
// linear fit turned to a few tilts as starts, then Eigen's Levenberg–Marquardt on the weighted
// normal distances, refitted without the points far off.
#pragma once

#include <Eigen/Dense>

#include <optional>
#include <vector>

// A point in the fitted dish's own frame: its distance from the axis (a profile's signed)
// and its height above the vertex along the axis.
struct DishPoint
{
    double r = 0;
    double h = 0;
};

// A point with its height rising towards the focus: a profile's depth turned over.
struct Point3
{
    double x = 0;
    double y = 0;
    double z = 0;
};

// The dish's place: its vertex, its axis turned by `tiltX` about the x axis and then `tiltY`
// about the y axis (a profile's by `tiltY` alone), and its curvature.
struct Frame
{
    double x0 = 0;
    double y0 = 0;
    double z0 = 0;
    double tiltX = 0;
    double tiltY = 0;
    double a = 0;
};

// The shortest distance from (r, h) to the curve h = a·r², signed outwards (above the
// curve, on its focus side, positive).
double normalDeviation(double a, double r, double h);

// p − vertex turned into the dish's axes, and back.
Point3 toLocal(const Frame &f, const Point3 &p);
Point3 fromLocal(const Frame &f, const Point3 &q);
// A point's distance from the axis and height along it; a profile's distance signed.
DishPoint localPoint(const Frame &f, const Point3 &p, bool surface);

// The weighted normal distances of the points from the paraboloid of a frame, for
// Levenberg–Marquardt; a profile's frame has no y and no tilt about x.
struct Residuals
{
    const std::vector<Point3> &points;
    const std::vector<double> &weights;
    bool surface;

    Eigen::Index values() const { return Eigen::Index(points.size()); }

    Frame frameOf(const Eigen::VectorXd &x) const;
    static Eigen::VectorXd parametersOf(const Frame &f, bool surface);
    void operator()(const Eigen::VectorXd &x, Eigen::VectorXd &residuals) const;
};

// The frame from a start, by Levenberg–Marquardt on the weighted normal distances.
Frame refine(const std::vector<Point3> &points, const std::vector<double> &weights, bool surface, const Frame &start);
// The sum of the weighted squared normal distances.
double costOf(const std::vector<Point3> &points, const std::vector<double> &weights, bool surface, const Frame &f);

// Each point's share of the aperture: along a profile the ring its place stands for, over a
// surface the square of its distance to the nearest other point; their mean 1.
std::vector<double> apertureWeights(const std::vector<DishPoint> &local, const std::vector<Point3> &inFrame,
                                    bool surface);

// Why the points make no paraboloid: they lie on a line or on one another, or the surface they
// make is flat or bulges outwards.
enum class NoParaboloid { None, OnALine, NotConcave };

struct FrameFit
{
    std::optional<Frame> frame;
    NoParaboloid why = NoParaboloid::None; // where there is no frame
};

// The best frame: the axis-fixed fit turned to a few tilts as starts, each refined on a sample
// of the points, the best refined on them all.
FrameFit bestFrame(const std::vector<Point3> &points, bool surface);

// The fit with the points far off left out: the best frame, weighted by the aperture and
// refined; then, where some points stand off the others' median by more than Student's t as
// rare as 4σ times the residuals' robust spread, once more without them. Too few left to fit
// (fewer than the `parameters` and 3), every point is kept and the far ones named.
struct RobustFit
{
    Frame frame;
    std::vector<std::size_t> kept;         // the points fitted, by their places in the points given
    std::vector<double> weights;           // theirs, in the same order
    std::vector<std::size_t> excluded;     // left out as far off
    std::vector<std::size_t> farButKept;   // far off, but kept for want of others
    NoParaboloid why = NoParaboloid::None; // where there is no fit, and then nothing else holds
};
RobustFit robustFit(const std::vector<Point3> &points, bool surface, std::size_t parameters);
