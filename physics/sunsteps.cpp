// Binary segmentation of the level, and the drift's Gaussian by Levenberg–Marquardt.
#include "physics/sunsteps.h"

#include "physics/leastsquares.h"
#include "physics/radio.h"

#include <algorithm>
#include <cmath>

namespace {

double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

PowerStretch stretchBetween(const std::vector<PowerReading> &readings, std::size_t first, std::size_t last)
{
    PowerStretch stretch;
    stretch.fromS = readings[first].timeS;
    stretch.toS = readings[last].timeS;
    double sum = 0;
    double squares = 0;
    for (std::size_t i = first; i <= last; ++i) {
        const double p = ratioOfDecibels(readings[i].powerDb);
        sum += p;
        squares += p * p;
        stretch.clipped = stretch.clipped || readings[i].clipped;
        stretch.silent = stretch.silent || readings[i].silent;
    }
    const double n = double(last - first + 1);
    stretch.count = last - first + 1;
    const double mean = sum / n;
    stretch.powerDb = decibels(mean);
    const double variance = n > 1 ? std::max(0.0, (squares - n * mean * mean) / (n - 1)) : 0;
    stretch.relativeSpread = mean > 0 ? std::sqrt(variance) / mean : 0;
    return stretch;
}

constexpr std::size_t kFewestPerLevel = 3;
constexpr double kStepOverNoise = 4;

// Splits [first, last) where the two sides' means differ most against the noise, while that
// is a step; gives the levels' bounds in order.
void split(const std::vector<double> &db, const std::vector<double> &prefix, std::size_t first, std::size_t last,
           double noise, std::vector<std::size_t> &cuts)
{
    double best = 0;
    std::size_t at = 0;
    for (std::size_t k = first + kFewestPerLevel; k + kFewestPerLevel <= last; ++k) {
        const double n1 = double(k - first);
        const double n2 = double(last - k);
        const double m1 = (prefix[k] - prefix[first]) / n1;
        const double m2 = (prefix[last] - prefix[k]) / n2;
        const double score = std::abs(m1 - m2) * std::sqrt(n1 * n2 / (n1 + n2)) / noise;
        if (score > best) {
            best = score;
            at = k;
        }
    }
    if (at == 0)
        return;
    const double m1 = (prefix[at] - prefix[first]) / double(at - first);
    const double m2 = (prefix[last] - prefix[at]) / double(last - at);
    // A step is a change of the mean well beyond the readings' own noise, not a slow drift's
    // best cut.
    if (std::abs(m1 - m2) < kStepOverNoise * noise)
        return;
    split(db, prefix, first, at, noise, cuts);
    cuts.push_back(at);
    split(db, prefix, at, last, noise, cuts);
}

} // namespace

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
    // The readings' own noise from neighbours' differences, which a few steps hardly move.
    const double noise = std::max(1.4826 * median(differences) / std::sqrt(2.0), 1e-6);
    std::vector<double> prefix(n + 1, 0);
    for (std::size_t i = 0; i < n; ++i)
        prefix[i + 1] = prefix[i] + db[i];
    std::vector<std::size_t> cuts;
    split(db, prefix, 0, n, noise, cuts);
    // The levels, less the reading on each side of a change, which may straddle it.
    std::vector<PowerStretch> levels;
    std::size_t start = 0;
    cuts.push_back(n);
    for (std::size_t k = 0; k < cuts.size(); ++k) {
        const std::size_t first = start + (k > 0 ? 1 : 0);
        const std::size_t last = cuts[k] - 1 - (cuts[k] < n ? 1 : 0);
        if (last >= first && last - first + 1 >= 1)
            levels.push_back(stretchBetween(readings, first, last));
        start = cuts[k];
    }
    std::vector<NoiseStep> steps;
    for (std::size_t i = 0; i + 1 < levels.size();) {
        const PowerStretch &a = levels[i];
        const PowerStretch &b = levels[i + 1];
        if (b.powerDb > a.powerDb)
            steps.push_back({a, b, b.powerDb - a.powerDb});
        else
            steps.push_back({b, a, a.powerDb - b.powerDb});
        i += 2;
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
    return 1 / std::sqrt(bandwidthHz * intervalS);
}
