// Each field in turn, as the G/T page and the station's fields read theirs.
#include "station/measurementfields.h"

#include "calc/fieldnumber.h"
#include "calc/fluxinterpolation.h"
#include "calc/maidenhead.h"
#include "physics/radio.h"

#include <algorithm>
#include <cmath>
#include <tuple>

namespace {

// Readings a fifth of the shortest dwell long, between 0.05 and 0.5 s.
double readingInterval(double shortestDwellS)
{
    // A 1 s dwell gives readings of 0.2 s; 10 s would give 2 s and is held at 0.5, and 0.1 s would
    // give 0.02 and is raised to 0.05.
    return std::clamp(shortestDwellS / 5, 0.05, 0.5);
}

} // namespace

// Each reader writes through its reference or returns a message, so the half-filled setup leaves
// this function only once every field has passed.
Outcome<MeasurementSetup> readMeasurementFields(const MeasurementFields &fields, const RotatorChoice &choice)
{
    MeasurementSetup setup;
    GtRecord &record = setup.record;
    MeasurementPlan &plan = setup.plan;
    if (std::optional<CheckMessage> problem = readLocator(fields.locator, record.locator))
        return *problem;
    // An empty locator is refused apart from a malformed one; locatorCentre is dereferenced
    // further down without a test, on the strength of both checks.
    if (record.locator.empty())
        return CheckMessage{"局のロケーターを入れてください"};
    if (std::optional<CheckMessage> problem = readDishDiameter(fields.dish, record.dishMm))
        return *problem;
    if (std::optional<CheckMessage> problem = readReceiver(fields.nf, fields.loss, "", record.receiver))
        return *problem;
    Double mhz;
    if (std::optional<CheckMessage> problem = readFluxFrequency(fields.freq, mhz))
        return *problem;
    setup.mhz = mhz.value();
    double cycles = 0;
    const char *wholeCycles = "周回の数は 1 から 1000 までの整数を入れてください";
    if (std::optional<CheckMessage> problem = readNumberIn(fields.cycles, 1, 1000, true, wholeCycles, cycles))
        return *problem;
    // 2.5 lies between 1 and 1000, so the range alone does not refuse it; after this test the cast
    // to int loses nothing.
    if (cycles != std::trunc(cycles))
        return CheckMessage{wholeCycles};
    plan.cycles = int(cycles);
    // The two dwells share their bounds and are written through pointers straight into the plan.
    // The scan's dwell is checked even with the scan off.
    for (const auto &[text, value, message] :
         {std::tuple{&fields.dwell, &plan.dwellS, "測る秒数は 0 より大きく 3600 までの秒数を入れてください"},
          {&fields.scanDwell, &plan.scanDwellS,
           "走査の点ごとに測る秒数は 0 より大きく 3600 までの秒数を入れてください"}})
        if (std::optional<CheckMessage> problem = readNumberIn(*text, 0, 3600, false, message, *value))
            return *problem;
    if (std::optional<CheckMessage> problem = readNumberIn(
            fields.settle, 0, 600, true, "向けてから待つ秒数は 0 から 600 までの秒数を入れてください", plan.settleS))
        return *problem;
    if (std::optional<CheckMessage> problem
        = readNumberIn(fields.coldOffset, 0, 90, false,
                       "冷たい空の方位のずれは 0 より大きく 90 までの度を入れてください", plan.coldOffsetDeg))
        return *problem;
    if (std::optional<CheckMessage> problem = readColdSky(fields.coldAz, fields.coldEl, record.coldSky))
        return *problem;
    // Where no place was given, coldPlace stays empty, and that is what makes the run go
    // coldOffsetDeg beside the sun instead.
    if (record.coldSky)
        plan.coldPlace = RotatorPosition{record.coldSky->azimuth, record.coldSky->elevation};
    if (fields.scan) {
        std::optional<double> beamwidth;
        // An empty field is passed on as no value at all, so that it can fall back on the dish
        // rather than be refused as a number.
        if (std::optional<CheckMessage> problem
            = readNumberIn(fields.beamwidth.empty() ? std::nullopt : std::optional(fields.beamwidth), 0, 90, false,
                           "ビーム幅の見当は 0 より大きく 90 までの度を入れてください", beamwidth))
            return *problem;
        if (!beamwidth && !record.dishMm)
            return CheckMessage{"走査の幅を決めるパラボラの直径かビーム幅の見当を入れてください"};
        // 300000 / MHz is the wavelength in millimetres, the unit of the dish: 10368 MHz gives
        // about 28.9 mm. The dish can be dereferenced because the check above refused the case
        // where both are missing.
        plan.scanBeamwidthDeg = beamwidth ? *beamwidth : halfPowerBeamwidthDeg(300000 / mhz.value(), *record.dishMm);
    }
    plan.sun.where = *locatorCentre(record.locator);
    plan.sun.lowestElevationDeg = choice.lowestElevationDeg;
    plan.sunDiameterDeg = record.sunSizeDeg;
    plan.pointing = pointingSettings(choice, std::chrono::milliseconds(0));
    plan.pointing.poll = std::chrono::milliseconds(100);
    plan.rotatorAddress = choice.address;
    // The scan's dwell counts only when there is a scan: dwells of 10 s and 1 s give 0.2 s with it
    // and 0.5 s without.
    setup.intervalS = readingInterval(fields.scan ? std::min(plan.dwellS, plan.scanDwellS) : plan.dwellS);
    return setup;
}

ReportLines scanLines(const MeasurementResult &result)
{
    ReportLines lines;
    if (result.azimuthScan)
        lines.push_back(scanLine("AZ", *result.azimuthScan));
    if (result.elevationScan)
        lines.push_back(scanLine("EL", *result.elevationScan));
    return lines;
}

Outcome<MeasuredSeries> measuredSeries(const MeasurementSetup &setup, const MeasurementResult &result,
                                       const std::string &flux, const std::string &mhz, const FluxSource *source,
                                       const MathLibrary &math)
{
    // The scan's lines go in first, so a run that ended before its first full cycle still returns
    // them, with no series and no error.
    MeasuredSeries measured{scanLines(result), measuredReadings(result), std::nullopt};
    if (measured.readings.empty())
        return measured;
    // A copy, so that the flux source and the cold sky filled in below stay out of the caller's
    // setup.
    GtRecord record = setup.record;
    if (source)
        record.fluxSource = fluxSourceText(*source);
    if (!record.coldSky) {
        // The cold sky beside the sun, where the run pointed at its first reading.
        PointingRequest cold = setup.plan.sun;
        // This place is only for the record, so the elevation limit is lowered to -90; a refusal
        // for a low sky would leave no target to dereference. There is a first cycle, since the
        // readings, one a cycle, are not empty.
        cold.kind = TargetKind::ColdSky;
        cold.when = result.cycles.front().at;
        cold.coldOffsetDeg = setup.plan.coldOffsetDeg;
        cold.lowestElevationDeg = -90;
        const RotatorPosition sky = pointingTarget(cold).target->sky;
        // SkyPosition is filled elevation first, the reverse of RotatorPosition.
        record.coldSky = SkyPosition{sky.elevation, sky.azimuth};
    }
    SunNoiseFields common;
    common.solarFlux = flux;
    common.mhz = mhz;
    const Outcome<SeriesResult> series = measureSeries(common, measured.readings, record, math);
    if (const auto *message = std::get_if<CheckMessage>(&series))
        return *message;
    measured.series = std::get<SeriesResult>(series);
    measured.lines.insert(measured.lines.end(), measured.series->report.begin(), measured.series->report.end());
    return measured;
}

std::string measurementNote(const std::string &typed, const MeasurementResult &result)
{
    std::string note = typed;
    // The separator goes in only after existing text, so an empty typed note does not begin with
    // "; ".
    const auto add = [&note](const std::string &part) { note += (note.empty() ? "" : "; ") + part; };
    for (const std::string &line : scanLines(result))
        add(line);
    std::string times;
    for (const SeriesReading &reading : measuredReadings(result))
        times += (times.empty() ? "" : ", ") + reading.time;
    add("Отсчёты: " + times);
    return note;
}
