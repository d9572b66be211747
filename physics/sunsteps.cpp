// The level's steps by an optimal partition, and the drift's Gaussian by Levenberg–Marquardt.
#include "physics/sunsteps.h"

#include "physics/leastsquares.h"
#include "physics/radio.h"
#include "physics/statistics.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

PowerStretch stretchBetween(const std::vector<PowerReading> &readings, std::size_t first, std::size_t last)
{
    PowerStretch stretch;
    stretch.fromS = readings[first].timeS;
    stretch.toS = readings[last].timeS;
    std::vector<double> powers;
    for (std::size_t i = first; i <= last; ++i) {
        powers.push_back(ratioOfDecibels(readings[i].powerDb));
        stretch.clipped = stretch.clipped || readings[i].clipped;
        stretch.silent = stretch.silent || readings[i].silent;
    }
    stretch.count = powers.size();
    const double average = mean(powers);
    stretch.powerDb = decibels(average);
    stretch.relativeSpread = average > 0 ? sampleStandardDeviation(powers) / average : 0;
    return stretch;
}

constexpr std::size_t kFewestPerLevel = 3;
// A step: levels whose means differ by 4σ of a reading, and as much across the change itself.
constexpr double kStepOverNoise = 4;
constexpr double kChangeOverNoise = 3;
constexpr std::size_t kReadingsBesideChange = 5;

// Sums of the readings and their squares from the first, for any stretch's mean and scatter.
struct PrefixSums
{
    std::vector<double> values{0};
    std::vector<double> squares{0};

    explicit PrefixSums(const std::vector<double> &x)
    {
        for (const double v : x) {
            values.push_back(values.back() + v);
            squares.push_back(squares.back() + v * v);
        }
    }
    double mean(std::size_t from, std::size_t to) const { return (values[to] - values[from]) / double(to - from); }
    // Σ(x − x̄)² over [from, to).
    double scatter(std::size_t from, std::size_t to) const
    {
        const double sum = values[to] - values[from];
        return std::max(0.0, squares[to] - squares[from] - sum * sum / double(to - from));
    }
};

// The partition into levels of constant mean that costs least, each level's scatter in units of
// σ² plus a penalty a level, by PELT (Killick, Fearnhead and Eckley 2012): optimal over the whole
// recording at once, so an alternation of many stretches is found where splitting it in two at
// a time sees no contrast. Gives the levels' starts after the first.
std::vector<std::size_t> optimalCuts(const PrefixSums &sums, std::size_t n, double noise)
{
    const double penalty = 3 * std::log(double(n));
    const double variance = noise * noise;
    const double infinite = std::numeric_limits<double>::infinity();
    std::vector<double> best(n + 1, infinite);
    std::vector<std::size_t> previous(n + 1, 0);
    best[0] = -penalty;
    std::vector<std::size_t> candidates;
    for (std::size_t end = kFewestPerLevel; end <= n; ++end) {
        const std::size_t newest = end - kFewestPerLevel;
        if (best[newest] < infinite)
            candidates.push_back(newest);
        std::vector<double> costs;
        for (const std::size_t from : candidates) {
            costs.push_back(best[from] + sums.scatter(from, end) / variance + penalty);
            if (costs.back() < best[end]) {
                best[end] = costs.back();
                previous[end] = from;
            }
        }
        // A start that already costs more than the best cannot become the best later.
        std::vector<std::size_t> kept;
        for (std::size_t k = 0; k < candidates.size(); ++k)
            if (costs[k] - penalty <= best[end])
                kept.push_back(candidates[k]);
        candidates = std::move(kept);
    }
    std::vector<std::size_t> cuts;
    for (std::size_t at = previous[n]; at > 0; at = previous[at])
        cuts.insert(cuts.begin(), at);
    return cuts;
}

// Whether the cut at index k of cuts is a step: the levels beside it (between their own cuts)
// differ by kStepOverNoise σ, and the few readings on each side of the change, less the one at
// it on each side, by kChangeOverNoise σ, which a ramp or a slow wobble that the partition cut in
// pieces does not give.
double stepStrength(const PrefixSums &sums, const std::vector<std::size_t> &cuts, std::size_t k, std::size_t n,
                    double noise)
{
    const std::size_t from = k > 0 ? cuts[k - 1] : 0;
    const std::size_t at = cuts[k];
    const std::size_t to = k + 1 < cuts.size() ? cuts[k + 1] : n;
    const double levels = std::abs(sums.mean(at, to) - sums.mean(from, at)) / kStepOverNoise;
    const std::size_t beforeEnd = at - 1;
    const std::size_t beforeStart = std::max(from, beforeEnd - std::min(beforeEnd, kReadingsBesideChange));
    const std::size_t afterStart = at + 1;
    const std::size_t afterEnd = std::min(to, afterStart + kReadingsBesideChange);
    const double change
        = std::abs(sums.mean(afterStart, afterEnd) - sums.mean(beforeStart, beforeEnd)) / kChangeOverNoise;
    return std::min(levels, change) / noise;
}

} // namespace

NoiseStep stepBetween(const PowerStretch &cold, const PowerStretch &sun)
{
    // Each level's mean in dB is uncertain by its relative spread over √n, 10/ln 10 dB per unit.
    const double c = cold.relativeSpread * cold.relativeSpread / double(cold.count);
    const double s = sun.relativeSpread * sun.relativeSpread / double(sun.count);
    return {cold, sun, sun.powerDb - cold.powerDb, 10 / std::log(10.0) * std::sqrt(c + s)};
}

std::optional<PowerStretch> stretchOf(const std::vector<PowerReading> &readings, double fromS, double toS)
{
    std::optional<std::size_t> first;
    std::size_t last = 0;
    for (std::size_t i = 0; i < readings.size(); ++i) {
        if (readings[i].timeS >= fromS && readings[i].timeS <= toS) {
            if (!first)
                first = i;
            last = i;
        }
    }
    if (!first)
        return std::nullopt;
    // The stretch runs from the first match to the last with everything between, so it holds just
    // the matching readings only if the times are in order.
    return stretchBetween(readings, *first, last);
}

std::vector<NoiseStep> findSteps(const std::vector<PowerReading> &readings)
{
    const std::size_t n = readings.size();
    if (n < 2 * kFewestPerLevel)
        return {};
    std::vector<double> db;
    std::vector<double> differences;
    for (std::size_t i = 0; i < n; ++i) {
        db.push_back(readings[i].powerDb);
        if (i > 0)
            differences.push_back(std::abs(db[i] - db[i - 1]));
    }
    // The readings' own noise from neighbours' differences, which the steps hardly move.
    const double noise = std::max(kNormalSigmaPerMad * median(differences) / std::sqrt(2.0), 1e-6);
    const PrefixSums sums(db);
    std::vector<std::size_t> cuts = optimalCuts(sums, n, noise);
    // The weakest cut that is no step goes, and its neighbours are judged again on the joined level.
    while (!cuts.empty()) {
        std::size_t weakest = 0;
        double weakestStrength = std::numeric_limits<double>::infinity();
        for (std::size_t k = 0; k < cuts.size(); ++k) {
            const double strength = stepStrength(sums, cuts, k, n, noise);
            if (strength < weakestStrength) {
                weakestStrength = strength;
                weakest = k;
            }
        }
        if (weakestStrength >= 1)
            break;
        cuts.erase(cuts.begin() + std::ptrdiff_t(weakest));
    }
    // The levels, less the reading on each side of a change, which may straddle it.
    std::vector<PowerStretch> levels;
    std::size_t start = 0;
    cuts.push_back(n);
    for (std::size_t k = 0; k < cuts.size(); ++k) {
        const std::size_t first = start + (k > 0 ? 1 : 0);
        const std::size_t last = cuts[k] - 1 - (cuts[k] < n ? 1 : 0);
        levels.push_back(stretchBetween(readings, first, last));
        start = cuts[k];
    }
    std::vector<NoiseStep> steps;
    for (std::size_t i = 0; i + 1 < levels.size(); i += 2) {
        const bool rising = levels[i + 1].powerDb > levels[i].powerDb;
        const PowerStretch &cold = rising ? levels[i] : levels[i + 1];
        const PowerStretch &sun = rising ? levels[i + 1] : levels[i];
        steps.push_back(stepBetween(cold, sun));
    }
    return steps;
}

DriftOutcome fitDrift(const std::vector<PowerReading> &readings)
{
    const std::size_t n = readings.size();
    if (n < 8)
        return {std::nullopt, NoDrift::NoPeak};
    std::vector<double> t;
    std::vector<double> p;
    for (const PowerReading &r : readings) {
        t.push_back(r.timeS);
        p.push_back(ratioOfDecibels(r.powerDb));
    }
    // Starts: the baseline from the lowest fifth, the peak where a five-reading mean is highest,
    // the width where that mean stands above half the peak.
    std::vector<double> sorted = p;
    std::sort(sorted.begin(), sorted.end());
    const double baseline = sorted[n / 5];
    std::vector<double> smooth(n);
    for (std::size_t i = 0; i < n; ++i) {
        const std::size_t a = i >= 2 ? i - 2 : 0;
        const std::size_t b = std::min(n - 1, i + 2);
        double sum = 0;
        for (std::size_t j = a; j <= b; ++j)
            sum += p[j];
        smooth[i] = sum / double(b - a + 1);
    }
    const std::size_t top = std::size_t(std::max_element(smooth.begin(), smooth.end()) - smooth.begin());
    const double height = smooth[top] - baseline;
    if (!(height > 0))
        return {std::nullopt, NoDrift::NoPeak};
    std::size_t left = top;
    while (left > 0 && smooth[left] > baseline + height / 2)
        --left;
    std::size_t right = top;
    while (right + 1 < n && smooth[right] > baseline + height / 2)
        ++right;
    Eigen::VectorXd x(4);
    x << baseline, height, t[top], std::max(t[right] - t[left], t[1] - t[0]);
    const auto residuals = [&](const Eigen::VectorXd &at, Eigen::VectorXd &out) {
        // b, A, t₀, w: the baseline, the peak, its time and its width at half power.
        for (std::size_t i = 0; i < n; ++i) {
            const double u = (t[i] - at(2)) / at(3);
            out(Eigen::Index(i)) = at(0) + at(1) * std::exp(-4 * std::log(2.0) * u * u) - p[i];
        }
    };
    minimizeLeastSquares(residuals, Eigen::Index(n), x, {.maxEvaluations = 2000});
    DriftFit fit{x(0), x(1), 0, x(2), std::abs(x(3))};
    const double span = t.back() - t.front();
    if (!(fit.baseline > 0) || !(fit.peak > 0) || fit.peakTimeS < t.front() || fit.peakTimeS > t.back()
        || !(fit.widthS > 0))
        return {std::nullopt, NoDrift::NoPeak};
    // The readings' own noise from successive differences: a drift's slow curve hardly moves it.
    double differences = 0;
    for (std::size_t i = 1; i < n; ++i)
        differences += (p[i] - p[i - 1]) * (p[i] - p[i - 1]);
    const double noise = std::sqrt(differences / (2 * double(n - 1)));
    Eigen::VectorXd unexplained(n);
    residuals(x, unexplained);
    const double spread = std::sqrt(unexplained.squaredNorm() / double(n - 4));
    const double interval = span / double(n - 1);
    if (fit.peak < 5 * noise)
        return {std::nullopt, NoDrift::WithinTheNoise};
    if (fit.widthS < 3 * interval)
        return {std::nullopt, NoDrift::TooNarrow};
    if (fit.widthS > span / 2)
        return {std::nullopt, NoDrift::TooWide};
    if (spread > 2 * noise)
        return {std::nullopt, NoDrift::NotAGaussian};
    fit.peakDb = decibels((fit.baseline + fit.peak) / fit.baseline);
    return {fit, NoDrift::None};
}

double radiometerSpread(double bandwidthHz, double intervalS)
{
    // 10 kHz over 1 s gives 0.01, a spread of 1 %.
    return 1 / std::sqrt(bandwidthHz * intervalS);
}
