// The moon's report.
#include "calc/moon.h"

#include "calc/fieldnumber.h"
#include "calc/gtrecord.h"
#include "calc/maidenhead.h"
#include "calc/modelrange.h"
#include "calc/utctime.h"
#include "physics/eme.h"
#include "physics/radio.h"
#include "physics/sunnoise.h"
#include "runtime/formatting.h"

#include <cmath>
#include <cstdio>

namespace {

// The plus sign is kept, so 12.6 prints as "+13" and a shift's direction can be read from the
// report.
std::string signedWhole(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%+.0f", value);
    return text;
}

// The moon's noise as the antenna sees it: its brightness over the share of the beam it fills.
double moonAntennaK(const MoonResult &result, const Budget &budget)
{
    // The beamwidth is dereferenced unchecked, so a caller needs a station with a dish diameter.
    // calculateMoon refuses a station without one before anything reaches this point.
    return moonBrightnessK(result.mhz) * moonBeamFill(result.place.diameterDeg, *budget.beamwidthDeg);
}

// Rebuilds the whole report from the result's place, frequency and station, so the place must be
// computed first. The measured noise comes as an argument because MoonResult does not hold it.
void writeLines(MoonResult &result, const std::optional<double> &measuredDb)
{
    const MoonPlace &moon = result.place;
    ReportLines &lines = result.lines;
    // moonAt passes a copy that still carries the old report; without this the new lines would
    // follow the old ones.
    lines.clear();
    lines.push_back("Луна EL= " + fixedDecimals(moon.sky.elevation, 1) + "  AZ= " + fixedDecimals(moon.sky.azimuth, 1));
    if (moon.sky.elevation < 0)
        lines.push_back("Луна под горизонтом");
    lines.push_back("Расстояние " + fixedDecimals(moon.distanceKm, 0) + " км");
    lines.push_back("Диаметр " + fixedDecimals(moon.diameterDeg, 3) + " гр");
    lines.push_back("Потери EME " + fixedDecimals(emePathLossDb(moon.distanceKm * 1000, result.mhz), 1) + " db");
    lines.push_back("Доплер " + signedWhole(echoDopplerHz(result.mhz, moon.rangeRateMPerS)) + " Hz");
    // Everything below needs the dish and receiver; without them the report ends at the Doppler
    // line.
    if (!result.station)
        return;
    const Budget budget = stationBudget(*result.station);
    const double antennaK = moonAntennaK(result, budget);
    lines.push_back("Заполнение " + fixedDecimals(moonBeamFill(moon.diameterDeg, *budget.beamwidthDeg) * 100, 1)
                    + " %");
    lines.push_back("Шум Луны " + twoDecimals(decibels(noiseRise(antennaK, budget.system.totalK))) + " db");
    if (const std::optional<double> snr = echoSnrOf(result))
        lines.push_back("Эхо S/N " + fixedDecimals(*snr, 1) + " db");
    // With Y the measured rise as a ratio, Y = (T + Tmoon) / T, so T = Tmoon / (Y − 1). A rise of
    // 3.01 db makes Y about 2, and the system temperature then equals the moon's antenna
    // temperature. The 0.01 db lower limit in calculateMoon keeps the divisor above zero.
    if (measuredDb)
        lines.push_back("Tсист по Луне " + fixedDecimals(antennaK / (ratioOfDecibels(*measuredDb) - 1), 1) + " K");
}

} // namespace

// Checks the fields in order and returns the first message. The place and the report are computed
// only when every field has passed.
Outcome<MoonResult> calculateMoon(const MoonFields &f, const UtcTime &now)
{
    MoonResult result;
    std::string locator;
    if (f.locator.empty())
        return CheckMessage{"局のロケーター（--locator）を入れてください"};
    if (std::optional<CheckMessage> problem = readLocator(f.locator, locator))
        return *problem;
    // Dereferenced unchecked: this relies on the empty locator and the unreadable one both having
    // been refused above.
    result.where = *locatorCentre(locator);
    result.time = now;
    if (f.time) {
        const std::optional<UtcTime> time = readReadingTime(*f.time);
        if (!time)
            return CheckMessage{
                "時刻は 2025-02-16T10:00Z か 2025-02-16T10:00:30Z のように UTC で、1900 年から 2199 年までの時刻を入れてください"};
        result.time = *time;
    }
    std::optional<double> value;
    if (std::optional<CheckMessage> problem
        = readNumberIn(f.mhz, 0, 1e6, false, "周波数は MHz で 0 より大きく 1000000 までの数にしてください", value))
        return *problem;
    result.mhz = value.value_or(kMoonStartMhz);
    if (f.station) {
        // The frequency's own text, which the station's reader reads to the same number.
        BudgetFields station = *f.station;
        // Whatever frequency the station's fields carried is replaced, so the budget and the path
        // loss work at one frequency.
        station.mhz = f.mhz.value_or(shortestText(kMoonStartMhz));
        const Outcome<BudgetInputs> read = readBudgetStation(station);
        if (const auto *message = std::get_if<CheckMessage>(&read))
            return *message;
        result.station = std::get<BudgetInputs>(read);
        // The moon's share of the beam needs the beam.
        if (!result.station->diameterM)
            return CheckMessage{"月にはパラボラの直径（--diameter）を入れてください"};
    }
    if (std::optional<CheckMessage> problem
        = readNumberIn(f.powerW, 0, 1e7, false, "送信電力は W で 0 より大きく 10000000 までの数にしてください", value))
        return *problem;
    std::optional<double> txLoss;
    if (std::optional<CheckMessage> problem = readNumberIn(
            f.txLossDb, 0, 30, true, "送信側の給電線の損失は dB で 0 から 30 までの数にしてください", txLoss))
        return *problem;
    // The power is taken after the feed line: 100 W with 3 dB of loss leaves about 50 W. Without a
    // power the field stays empty, and echoSnrOf then gives nothing.
    if (value)
        result.transmitW = *value / ratioOfDecibels(txLoss.value_or(0));
    std::optional<double> bandwidth;
    if (std::optional<CheckMessage> problem
        = readNumberIn(f.bandwidthHz, 0, 1e9, false,
                       "受信の帯域幅は Hz で 0 より大きく 1000000000 までの数にしてください", bandwidth))
        return *problem;
    result.bandwidthHz = bandwidth.value_or(kEchoStartBandwidthHz);
    std::optional<double> measured;
    if (std::optional<CheckMessage> problem = readNumberIn(
            f.measuredDb, 0.01, 60, true, "測った月の雑音は dB で 0.01 から 60 までの数にしてください", measured))
        return *problem;
    // A power or a measured noise alone cannot be turned into a line, so it is refused instead of
    // being dropped silently.
    if ((result.transmitW || measured) && !result.station)
        return CheckMessage{"エコーと月の雑音にはパラボラ（--diameter）と受信機（--tsys か --nf）を入れてください"};
    result.place = moonPlace(result.where, result.time);
    writeLines(result, measured);
    // Reads the finished text, so it must follow writeLines.
    if (std::optional<CheckMessage> problem = unprintableFigures(result.lines))
        return *problem;
    return result;
}

// Takes the inputs as already checked by calculateMoon and replaces just the time, the place and
// the report. The line for a measured noise is left out, since that reading belongs to its own
// moment.
MoonResult moonAt(const MoonResult &inputs, const UtcTime &time)
{
    MoonResult result = inputs;
    result.time = time;
    result.place = moonPlace(result.where, time);
    writeLines(result, std::nullopt);
    return result;
}

std::optional<double> echoSnrOf(const MoonResult &result)
{
    if (!result.station || !result.transmitW)
        return std::nullopt;
    const Budget budget = stationBudget(*result.station);
    // One dish sends and receives, so its gain is passed twice. The distance goes from km to
    // metres.
    const double received
        = echoPowerW(*result.transmitW, budget.gain, budget.gain, result.mhz, result.place.distanceKm * 1000);
    // The echo comes back with the moon's own noise, which a large dish at a high band sees.
    return echoSnrDb(received, budget.system.totalK + moonAntennaK(result, budget), result.bandwidthHz);
}

// Both ends are included: 24 hours in steps of 15 minutes give 97 points. The step must be above
// zero, as the loop advances by it alone.
std::vector<MoonHour> moonHours(const MoonResult &result, int hours, int stepMinutes)
{
    std::vector<MoonHour> found;
    const long long start = unixSeconds(result.time);
    for (int minutes = 0; minutes <= hours * 60; minutes += stepMinutes) {
        // Only the place of this copy is moved; its time and lines stay those of the start. That
        // is enough because echoSnrOf reads neither.
        MoonResult at = result;
        at.place = moonPlace(result.where, utcFromUnixSeconds(start + minutes * 60LL));
        MoonHour hour{minutes / 60.0, at.place.sky.elevation, std::nullopt};
        // Below the horizon the point keeps its elevation but has no echo, which leaves a gap in
        // the strength and not in the moon's track.
        if (at.place.sky.elevation > 0)
            hour.echoSnrDb = echoSnrOf(at);
        found.push_back(hour);
    }
    return found;
}

std::vector<HourMark> hourMarks(double startHourUtc, double spanHours)
{
    std::vector<HourMark> marks;
    // The hours from the start to the next multiple of 3: from 10.5 the next is 12, so 1.5. A
    // start exactly on a multiple gives 0 and is marked itself.
    const double first = std::ceil(startHourUtc / 3) * 3 - startHourUtc;
    // The small allowance keeps a mark that falls on the very end when rounding puts it just past
    // the span.
    for (double h = first; h <= spanHours + 1e-9; h += 3) {
        char label[8];
        // Rounding removes the floating-point residue of the sum, and the remainder wraps past
        // midnight: 10.5 + 13.5 is labelled "00:00".
        std::snprintf(label, sizeof label, "%02d:00", int(std::lround(startHourUtc + h)) % 24);
        marks.push_back({h, label});
    }
    return marks;
}
