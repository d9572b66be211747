// The feed window's fields, the model's figures and the report.
#include "calc/feedefficiency.h"

#include "calc/fieldnumber.h"
#include "calc/modelrange.h"

#include "physics/constants.h"
#include "physics/radio.h"
#include "runtime/conversions.h"
#include "runtime/exceptions.h"
#include "runtime/formatting.h"

#include <cmath>

namespace {

// Takes a fraction, not a percentage: 0.755 gives "75.5 %".
std::string percent(double factor)
{
    return fixedDecimals(factor * 100, 1) + " %";
}

} // namespace

// Checks f/D first, then takes the feed from q or, only without q, from the beamwidth. If both are
// given the beamwidth is not read; if neither is, a message is returned.
Outcome<FeedModel> readFeedModel(const std::string &fdText, const std::optional<std::string> &qText,
                                 const std::optional<std::string> &bw10Text)
{
    // The q of the narrowest beamwidth taken; 0.01 is a beamwidth a hair under 180°.
    constexpr double kLeastQ = 0.01;
    constexpr double kNarrowestBeamwidth = 10;
    // A narrower beam needs a larger q, so the narrowest beamwidth sets q's upper limit and both
    // ways of entering a feed stop at the same narrow end.
    const double mostQ = qOfBeamwidth(kNarrowestBeamwidth);
    FeedModel model;
    double fd = 0;
    if (std::optional<CheckMessage> problem = readNumberIn(
            fdText, 0, kShallowestSearchedFd, false,
            "f/D比は 0 より大きく " + fixedDecimals(kShallowestSearchedFd, 0) + " までの数にしてください", fd))
        return *problem;
    // Kept apart from the range check so that a positive but too deep f/D gets its own
    // explanation. At f/D 0.25 the rim's half angle is 2·atan(1 / (4 · 0.25)) = 90°, level with
    // the feed.
    if (fd <= kShallowestLitFd)
        return CheckMessage{
            "f/D が 0.25 以下では縁が一次放射器から 90° より後ろになり、cos^q の一次放射器はそこを照らしません"
            "（f/D は 0.25 より大きく）"};
    model.fd = fd;
    if (qText) {
        if (std::optional<CheckMessage> problem
            = readNumberIn(*qText, kLeastQ, mostQ, true,
                           "q は 0.01 から " + fixedDecimals(mostQ, 1)
                               + " までの数にしてください（-10 dB ビーム幅で 180° 近くから 10° まで）",
                           model.q))
            return *problem;
    } else if (bw10Text) {
        const std::optional<double> beamwidth = floatWithin(*bw10Text, kNarrowestBeamwidth, 180, true);
        // The range read above has 180 as its upper bound, so 180 itself is refused here: at 90°
        // off the axis the cosine is 0, and no positive q makes that −10 dB.
        if (!beamwidth || *beamwidth >= 180)
            return CheckMessage{"-10 dB ビーム幅は 10° から 180° 未満の数にしてください"};
        model.q = qOfBeamwidth(*beamwidth);
    } else {
        return CheckMessage{"一次放射器は q か -10 dB ビーム幅で入れてください"};
    }
    return model;
}

// Works in stages, the model first, then the optional blockage and surface factors, then the
// report; the first check that fails returns its message and no partial result.
Outcome<FeedResult> calculateFeed(const FeedFields &fields)
{
    FeedResult result;
    // Only the text chosen by byBeamwidth is passed on, so whatever is left in the other field
    // cannot cause a refusal.
    const Outcome<FeedModel> read
        = readFeedModel(fields.fd, fields.byBeamwidth ? std::nullopt : std::optional(fields.q),
                        fields.byBeamwidth ? std::optional(fields.bw10) : std::nullopt);
    if (const auto *message = std::get_if<CheckMessage>(&read))
        return *message;
    const double fd = std::get<FeedModel>(read).fd;
    result.q = std::get<FeedModel>(read).q;
    result.fd = fd;
    result.feed = feedEfficiency(result.q, fd);
    result.bestFd = bestFd(result.q);
    // Without an optimum in the searched range, best keeps its default values, so bestFd must be
    // tested before best is used.
    if (result.bestFd)
        result.best = feedEfficiency(result.q, *result.bestFd);
    // The running product starts at the feed's own efficiency; each optional factor below
    // multiplies it once.
    result.total = result.feed.aperture;

    // Filling either field brings both into the check, as the factor needs the ratio of the two.
    if (!fields.blockage.empty() || !fields.diameter.empty()) {
        double diameter = 0;
        double blockage = 0;
        if (auto problem
            = readNumberIn(fields.diameter, 0, kNoUpperBound, false, "直径は mm で正の数にしてください", diameter))
            return *problem;
        if (auto problem = readNumberIn(fields.blockage, 0, kNoUpperBound, false,
                                        "遮蔽の直径は mm で正の数にしてください", blockage))
            return *problem;
        // The comparison is strict because equal diameters would leave no open aperture. A
        // blockage of 100 in a dish of 1000 gives (1 − 0.01)² = 0.9801.
        if (!(blockage < diameter))
            return CheckMessage{"遮蔽の直径はパラボラの直径より小さくしてください"};
        result.blockageFactor = ::blockageFactor(blockage, diameter);
        result.total *= *result.blockageFactor;
    }
    // The surface error alone switches this factor on; a frequency without it is neither read nor
    // checked.
    if (!fields.rms.empty()) {
        double rms = 0;
        double mhz = 0;
        if (auto problem
            = readNumberIn(fields.rms, 0, kNoUpperBound, false, "面の誤差 (RMS) は mm で正の数にしてください", rms))
            return *problem;
        if (auto problem
            = readNumberIn(fields.mhz, 0, kNoUpperBound, false, "周波数は MHz で正の数にしてください", mhz))
            return *problem;
        result.ruzeFactor = ::ruzeFactor(rms, mhz);
        result.total *= *result.ruzeFactor;
    }

    // The model's half angle is in radians, while the report shows degrees.
    const double halfAngleDegrees = result.feed.halfAngle * 180 / kPi;
    result.lines = {
        "Угол облучения " + twoDecimals(halfAngleDegrees) + " гр",
        "Спад на краю " + fixedDecimals(result.feed.edgeTaperDb, 1) + " дБ",
        "Перелив " + percent(result.feed.spillover),
        "Освещённость " + percent(result.feed.illumination),
        "КИП облучателя " + percent(result.feed.aperture),
        result.bestFd ? "Лучшее f/D " + fixedDecimals(*result.bestFd, 3)
                      : "Лучшее f/D вне пределов 0.25–" + fixedDecimals(kShallowestSearchedFd, 0),
    };
    // A line appears only for a factor that was calculated, so the report shows just what went
    // into the total.
    if (result.blockageFactor)
        result.lines.push_back("Затенение " + percent(*result.blockageFactor));
    if (result.ruzeFactor)
        result.lines.push_back("Точность поверхности " + percent(*result.ruzeFactor));
    result.lines.push_back("Итого КИП " + percent(result.total));
    // A model beyond the page's checked arithmetic answers with a message, never a NaN.
    for (const double figure :
         {result.q, result.feed.edgeTaperDb, result.feed.aperture, result.bestFd.value_or(1), result.total}) {
        // A missing optimum is stood in for by 1 in this list, so it passes as finite and does not
        // refuse an otherwise good result.
        if (!std::isfinite(figure))
            return CheckMessage{"この一次放射器とパラボラでは数が求まりません（q か f/D が極端です）"};
    }
    // Runs on the finished lines, after the optional ones and the total have been added, so that
    // they are covered too.
    if (std::optional<CheckMessage> problem = unprintableFigures(result.lines))
        return *problem;
    return result;
}
