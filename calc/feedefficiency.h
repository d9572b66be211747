// How a feed lights a dish: a cos^q(θ) feed's spillover, illumination and aperture
// efficiencies, the edge taper, the best f/D for that feed, and the further factors that
// make the efficiency of the design page.
#pragma once

#include "calc/outcome.h"

#include <optional>
#include <string>
#include <vector>

// The rim half-angle θ0 = 2·atan(1 / (4·f/D)), in radians.
double rimHalfAngle(double fd);

// The q of a cos^q feed whose pattern is 10 dB down at half its −10 dB beamwidth, in degrees.
double qOfBeamwidth(double beamwidth10Degrees);

struct FeedEfficiency
{
    double halfAngle = 0;    // θ0, radians
    double spillover = 0;    // ε_s
    double aperture = 0;     // ε_ap
    double illumination = 0; // ε_i = ε_ap / ε_s
    double edgeTaperDb = 0;  // the pattern at θ0 and the extra path to the rim, below the vertex's
};

// The efficiencies of a cos^q feed (q > 0) at the f/D, integrated to 1e-6.
FeedEfficiency feedEfficiency(double q, double fd);

// The f/D at which the feed's aperture efficiency is highest, to 1e-4.
double bestFd(double q);

// What the feed window and zorvan-calc feed take, as texts.
struct FeedFields
{
    std::string fd = "0.5";
    bool byBeamwidth = false; // the feed is given by q, or by its −10 dB beamwidth
    std::string q;
    std::string bw10;     // degrees
    std::string diameter; // with the blockage's diameter, both mm
    std::string blockage;
    std::string rms; // with the frequency, the surface error's Ruze factor
    std::string mhz;
};

struct FeedResult
{
    double q = 0;
    double fd = 0;
    FeedEfficiency feed;
    double bestFd = 0;
    FeedEfficiency best;
    std::optional<double> blockageFactor; // (1 − (d/D)²)²
    std::optional<double> ruzeFactor;     // exp(−(4πε/λ)²)
    double total = 0;                     // the product, for the design page's efficiency
    std::vector<std::string> lines;       // the report
};

// The result, or the message of the first field that fails its check.
Outcome<FeedResult> calculateFeed(const FeedFields &fields);
