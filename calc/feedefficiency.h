// The feed window's and zorvan-calc feed's calculation: the fields read, the cos^q feed's
// efficiencies and the further factors that make the efficiency of the design page, the report.
#pragma once

#include "calc/outcome.h"
#include "physics/feed.h"

#include <optional>
#include <string>
#include <vector>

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

// The feed model's inputs as the feed window, `feed` and `budget` all take them: an f/D above
// 0.25 (where the rim is in front of the feed) up to 20 (the search's end), and a feed by q
// from 0.01 to 603.9 (the q of a 10° beamwidth) or by a −10 dB beamwidth from 10° to below 180°, the q such beamwidths
// give.
struct FeedModel
{
    double fd = 0;
    double q = 0;
};
Outcome<FeedModel> readFeedModel(const std::string &fd, const std::optional<std::string> &q,
                                 const std::optional<std::string> &bw10);

struct FeedResult
{
    double q = 0;
    double fd = 0;
    FeedEfficiency feed;
    std::optional<double> bestFd; // nothing where the optimum lies beyond the range searched
    FeedEfficiency best;
    std::optional<double> blockageFactor; // (1 − (d/D)²)²
    std::optional<double> ruzeFactor;     // exp(−(4πε/λ)²)
    double total = 0;                     // the product, for the design page's efficiency
    std::vector<std::string> lines;       // the report
};

// The result, or the message of the first field that fails its check, or that the model
// does not hold (a rim at or past 90° from the feed).
Outcome<FeedResult> calculateFeed(const FeedFields &fields);
