// The offset dish's report.
#include "calc/offset.h"

#include "calc/fieldnumber.h"
#include "calc/gtrecord.h"
#include "calc/maidenhead.h"
#include "calc/modelrange.h"
#include "physics/feed.h"
#include "physics/radio.h"
#include "runtime/formatting.h"

#include <cstdio>

namespace {} // namespace

// The three measurements are required; a frequency, a step and a locator each switch on a part of
// their own. The parts fill the result first, and the report is then written from it. The first
// failed check returns at once.
Outcome<OffsetResult> calculateOffset(const OffsetFields &f)
{
    double w = 0;
    double h = 0;
    double d = 0;
    // A rim a tape can measure, up to a 100 m dish; a depth a straight edge can show.
    if (auto p
        = readNumberIn(f.widthMm, 10, 1e5, true, "幅（短い軸）は mm で 10 から 100000 までの数を入れてください", w))
        return *p;
    if (auto p
        = readNumberIn(f.heightMm, 10, 1e5, true, "高さ（長い軸）は mm で 10 から 100000 までの数を入れてください", h))
        return *p;
    // Equal axes pass; only a width above the height is refused.
    if (w > h)
        return CheckMessage{"幅（短い軸）が高さ（長い軸）より大きくなっています: 縁の短い方を幅にしてください"};
    // The smallest depth allowed follows the height just read, and its text goes into the message:
    // a 600 mm height gives 0.60 mm.
    const std::string shallowest = fixedDecimals(h / 1000, 2);
    if (auto p = readNumberIn(f.depthMm, h / 1000, h, true,
                              "深さは mm で高さの 1/1000（" + shallowest + " mm）から高さまでの数を入れてください", d))
        return *p;
    OffsetResult result;
    result.dish = offsetDish(w, h, d);
    const OffsetDish &dish = result.dish;
    // An efficiency given without a frequency is not even read, as it matters only for the gain.
    if (f.mhz) {
        double mhz = 0;
        if (auto p
            = readNumberIn(*f.mhz, 0, 1e6, false, "周波数は MHz で 0 より大きく 1000000 までの数にしてください", mhz))
            return *p;
        double percent = 55;
        if (f.efficiency) {
            if (auto p = readNumberIn(*f.efficiency, 0, 100, false,
                                      "開口効率は 0 % より大きく 100 % までの数にしてください", percent))
                return *p;
        }
        // The short axis stands for the dish's diameter here and in the gain and beamwidth below.
        // This check takes it in mm, while the formulas take metres, hence the division by 1000.
        if (const std::optional<std::string> small = dishTooSmall(w, mhz))
            return CheckMessage{*small};
        const double lambda = wavelengthM(mhz);
        result.gainDbi = decibels(apertureGain(percent / 100, w / 1000, lambda));
        result.beamwidthDeg = halfPowerBeamwidthDeg(lambda, w / 1000);
    }
    if (f.stepMm) {
        double step = 0;
        if (auto p = readNumberIn(*f.stepMm, 0, 1e6, false,
                                  "ステップは mm で 0 より大きく 1000000 までの数にしてください", step))
            return *p;
        // Checked before the table is built, so a tiny step cannot fill the memory. With a height
        // of 1000 mm, a step of 0.01 mm is just accepted and 0.005 mm is refused.
        if (h / step > 100000)
            return CheckMessage{"ステップが細かすぎます: 表は 100000 行までです"};
        result.profile = offsetDepthProfile(dish, step);
    }
    if (f.locator) {
        std::string locator;
        if (auto p = readLocator(*f.locator, locator))
            return *p;
        if (locator.empty())
            return CheckMessage{"局のロケーターを入れてください"};
        double longitude = kAmateurTransponderLongitudeDeg;
        if (f.satelliteLongitudeDeg) {
            // The range takes a western longitude either way: 30° W may be given as −30 or as 330.
            if (auto p = readNumberIn(*f.satelliteLongitudeDeg, -180, 360, true,
                                      "衛星の経度は東経の度で -180 から 360 までの数にしてください", longitude))
                return *p;
        }
        result.aim = geostationaryAim(*locatorCentre(locator), longitude);
        // The beam leaves the rim plane's normal by the offset angle, so that angle is subtracted:
        // a satellite seen at 40° with an offset of 25° needs a tilt of 15°. The refracted
        // elevation is used because the ray arrives from there.
        result.dishTiltDeg = result.aim->refractedElevation - dish.offsetAngleDeg;
    }

    // A reference into the result, so the lines added below are the ones returned.
    ReportLines &lines = result.lines;
    lines = {"Фокус " + oneDecimal(dish.focusMm) + " mm",
             "Смещение " + oneDecimal(dish.offsetMm) + " mm",
             "Угол офсета " + twoDecimals(dish.offsetAngleDeg) + " гр",
             "До облучателя снизу " + oneDecimal(dish.feedToBottomMm) + " mm",
             "До облучателя сверху " + oneDecimal(dish.feedToTopMm) + " mm",
             "Наклон облучателя " + twoDecimals(dish.feedAimDeg) + " гр",
             "Экв. f/D " + fixedDecimals(dish.equivalentFd, 3)};
    // So deep a dish has its rim behind the feed: no cos^q feed lights it.
    if (dish.equivalentFd <= kShallowestLitFd)
        lines.push_back("等価な f/D が 0.25 以下で、縁が一次放射器から 90° より後ろにあります: "
                        "cos^q の一次放射器はこの深さのパラボラを照らせません");
    // The gain and the beamwidth are set together, so testing one covers both.
    if (result.gainDbi) {
        lines.push_back("Усил " + twoDecimals(*result.gainDbi) + " dbi");
        lines.push_back("Уг.3дБ " + twoDecimals(*result.beamwidthDeg) + " гр");
    }
    if (result.aim) {
        const SatelliteAim &aim = *result.aim;
        // Seen where the refracted ray clears the horizon.
        if (aim.refractedElevation < 0) {
            lines.push_back("Спутник под горизонтом");
        } else {
            char skew[32];
            std::snprintf(skew, sizeof skew, "%+.1f", aim.skewDeg);
            // The elevation here is the one without refraction, while the horizon test above used
            // the refracted one; close to the horizon the two can differ in sign.
            lines.push_back("Спутник AZ= " + oneDecimal(aim.azimuth) + "  EL= " + oneDecimal(aim.elevation));
            lines.push_back(std::string("Поворот LNB ") + skew + " гр");
            lines.push_back("Наклон тарелки " + oneDecimal(*result.dishTiltDeg) + " гр");
            lines.push_back("EL с рефракцией " + twoDecimals(aim.refractedElevation) + " гр");
        }
    }
    if (!result.profile.empty()) {
        lines.push_back("Глубина по длинной оси:");
        for (const EdgeDepth &point : result.profile)
            lines.push_back("  " + oneDecimal(point.alongMm) + " mm  " + twoDecimals(point.depthMm) + " mm");
    }
    // Runs last so that it covers the depth table as well as the figures; one bad figure refuses
    // the whole result.
    if (std::optional<CheckMessage> problem = unprintableFigures(lines))
        return *problem;
    return result;
}

// An empty profile gives the header alone.
std::vector<std::string> offsetProfileCsvLines(const std::vector<EdgeDepth> &profile)
{
    std::vector<std::string> lines{"along_mm,depth_mm"};
    for (const EdgeDepth &point : profile)
        lines.push_back(fixedDecimals(point.alongMm, 3) + "," + fixedDecimals(point.depthMm, 3));
    return lines;
}
