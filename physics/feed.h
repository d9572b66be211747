// How a cos^q(θ) feed lights a paraboloid: spillover, illumination and aperture efficiencies,
// the edge taper, the best f/D for that feed, and the blockage and surface factors.
#pragma once

#include <optional>

// The rim half-angle θ0 = 2·atan(1 / (4·f/D)), in radians.
double rimHalfAngle(double fd);

// The q of a cos^q feed whose pattern is 10 dB down at half its −10 dB beamwidth, in degrees.
double qOfBeamwidth(double beamwidth10Degrees);

// The cos^q pattern is zero from 90° off its axis on: a dish of f/D 0.25 or less has its rim
// there or behind, where the feed sends nothing.
inline constexpr double kShallowestLitFd = 0.25;

struct FeedEfficiency
{
    double halfAngle = 0;        // θ0, radians
    double spillover = 0;        // ε_s
    double aperture = 0;         // ε_ap
    double illumination = 0;     // ε_i = ε_ap / ε_s
    double edgeTaperDb = 0;      // the pattern at θ0 and the extra path to the rim, below the vertex's
    double integrationError = 0; // the quadrature's estimate of its error in ε_ap
    bool rimLit = true;          // false at f/D ≤ 0.25: the figures then have no meaning
};

// The efficiencies of a cos^q feed (q > 0) at the f/D, the aperture integral by Gauss–Kronrod
// to 1e-10.
FeedEfficiency feedEfficiency(double q, double fd);

// The f/D at which the feed's aperture efficiency is highest, by Brent's method to 1e-5, over
// every f/D the model lights up to 20 (past the optimum of a feed 10° wide at −10 dB); nothing
// where the highest efficiency lies at an end of that range, which is no optimum.
inline constexpr double kShallowestSearchedFd = 20;
std::optional<double> bestFd(double q);

// A central blockage of diameter d in a dish of diameter D: (1 − (d/D)²)².
double blockageFactor(double blockage, double diameter);
