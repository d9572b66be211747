// Feed efficiencies by Gauss–Legendre quadrature, which is exact enough for these smooth
// integrands at a few hundred points.
#include "calc/feedefficiency.h"

#include "runtime/conversions.h"
#include "runtime/exceptions.h"
#include "runtime/formatting.h"

#include <cmath>

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kSpeedOfLightMmMhz = 299792.458;

// ∫ f over [a, b] by composite Simpson's rule on enough panels for 1e-6 here.
template <typename F> double integrate(F f, double a, double b)
{
    constexpr int kPanels = 2000;
    const double h = (b - a) / kPanels;
    double sum = f(a) + f(b);
    for (int i = 1; i < kPanels; ++i)
        sum += f(a + i * h) * (i % 2 ? 4 : 2);
    return sum * h / 3;
}

std::optional<CheckMessage> readPositive(const std::string &text, double &value, const char *message)
{
    const std::optional<double> read = positiveFloat(text);
    if (!read)
        return CheckMessage{message};
    value = *read;
    return std::nullopt;
}

std::string percent(double factor)
{
    return fixedDecimals(factor * 100, 1) + " %";
}

} // namespace

double rimHalfAngle(double fd)
{
    return 2 * std::atan(1 / (4 * fd));
}

double qOfBeamwidth(double beamwidth10Degrees)
{
    return -1 / std::log10(std::cos(beamwidth10Degrees / 2 * kPi / 180));
}

FeedEfficiency feedEfficiency(double q, double fd)
{
    FeedEfficiency e;
    e.halfAngle = rimHalfAngle(fd);
    // The pattern is zero beyond 90°, so nothing past it counts.
    const double lit = std::min(e.halfAngle, kPi / 2);
    e.spillover = 1 - std::pow(std::cos(lit), q + 1);
    const double amplitude = std::sqrt(2 * (q + 1));
    const double integral = integrate(
        [q, amplitude](double t) { return amplitude * std::pow(std::cos(t), q / 2) * std::tan(t / 2); }, 0, lit);
    const double cot = 1 / std::tan(e.halfAngle / 2);
    e.aperture = cot * cot * integral * integral;
    e.illumination = e.aperture / e.spillover;
    const double pathLoss = 20 * std::log10(1 + 1 / (16 * fd * fd));
    e.edgeTaperDb = 10 * q * std::log10(std::cos(e.halfAngle)) - pathLoss;
    return e;
}

double bestFd(double q)
{
    // ε_ap has one maximum in f/D; golden sections close in on it.
    double low = 0.1;
    double high = 3;
    const double ratio = (std::sqrt(5.0) - 1) / 2;
    double a = high - ratio * (high - low);
    double b = low + ratio * (high - low);
    double fa = feedEfficiency(q, a).aperture;
    double fb = feedEfficiency(q, b).aperture;
    while (high - low > 1e-5) {
        if (fa < fb) {
            low = a;
            a = b;
            fa = fb;
            b = low + ratio * (high - low);
            fb = feedEfficiency(q, b).aperture;
        } else {
            high = b;
            b = a;
            fb = fa;
            a = high - ratio * (high - low);
            fa = feedEfficiency(q, a).aperture;
        }
    }
    return (low + high) / 2;
}

Outcome<FeedResult> calculateFeed(const FeedFields &fields)
{
    FeedResult result;
    double fd = 0;
    if (auto problem = readPositive(fields.fd, fd, "f/D比は正の数にしてください"))
        return *problem;
    if (!fields.byBeamwidth) {
        if (auto problem = readPositive(fields.q, result.q, "q は正の数にしてください"))
            return *problem;
    } else {
        double beamwidth = 0;
        try {
            beamwidth = StrToFloat(fields.bw10);
        } catch (const Exception &) {
            return CheckMessage{"-10 dB ビーム幅は 10° から 340° の数にしてください"};
        }
        if (!(beamwidth >= 10 && beamwidth <= 340))
            return CheckMessage{"-10 dB ビーム幅は 10° から 340° の数にしてください"};
        if (beamwidth >= 180)
            return CheckMessage{"cos^q の一次放射器の -10 dB ビーム幅は 180° より狭くなります"};
        result.q = qOfBeamwidth(beamwidth);
    }
    result.fd = fd;
    result.feed = feedEfficiency(result.q, fd);
    result.bestFd = bestFd(result.q);
    result.best = feedEfficiency(result.q, result.bestFd);
    result.total = result.feed.aperture;

    if (!fields.blockage.empty() || !fields.diameter.empty()) {
        double diameter = 0;
        double blockage = 0;
        if (auto problem = readPositive(fields.diameter, diameter, "直径は mm で正の数にしてください"))
            return *problem;
        if (auto problem = readPositive(fields.blockage, blockage, "遮蔽の直径は mm で正の数にしてください"))
            return *problem;
        if (!(blockage < diameter))
            return CheckMessage{"遮蔽の直径はパラボラの直径より小さくしてください"};
        const double ratio = blockage / diameter;
        result.blockageFactor = (1 - ratio * ratio) * (1 - ratio * ratio);
        result.total *= *result.blockageFactor;
    }
    if (!fields.rms.empty()) {
        double rms = 0;
        double mhz = 0;
        if (auto problem = readPositive(fields.rms, rms, "面の誤差 (RMS) は mm で正の数にしてください"))
            return *problem;
        if (auto problem = readPositive(fields.mhz, mhz, "周波数は MHz で正の数にしてください"))
            return *problem;
        const double phase = 4 * kPi * rms / (kSpeedOfLightMmMhz / mhz);
        result.ruzeFactor = std::exp(-phase * phase);
        result.total *= *result.ruzeFactor;
    }

    const double halfAngleDegrees = result.feed.halfAngle * 180 / kPi;
    result.lines = {
        "Угол облучения " + twoDecimals(halfAngleDegrees) + " гр",
        "Спад на краю " + fixedDecimals(result.feed.edgeTaperDb, 1) + " дБ",
        "Перелив " + percent(result.feed.spillover),
        "Освещённость " + percent(result.feed.illumination),
        "КИП облучателя " + percent(result.feed.aperture),
        "Лучшее f/D " + fixedDecimals(result.bestFd, 3),
    };
    if (result.blockageFactor)
        result.lines.push_back("Затенение " + percent(*result.blockageFactor));
    if (result.ruzeFactor)
        result.lines.push_back("Точность поверхности " + percent(*result.ruzeFactor));
    result.lines.push_back("Итого КИП " + percent(result.total));
    return result;
}
