// The run's steps in order, each ending the run by an exception of its own where it cannot go on.
#include "station/measurementrun.h"

#include "calc/noisemeter.h"
#include "physics/constants.h"
#include "physics/sundrift.h"
#include "runtime/exceptions.h"
#include "runtime/formatting.h"
#include "station/rotatorchoice.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// Why the run cannot go on; the rotator is told to stop unless it is the rotator that failed.
struct RunEnded
{
    // Thrown by the steps and caught in Run::run(), which turns it into the result's end; the two
    // flags decide whether the rotator is still told to stop and whether the user asked for the
    // end.
    std::string why;
    bool stopped = false;
    bool rotatorFailed = false;
};

// Each scan plane's points: ±2.5 beamwidths in quarters.
constexpr int kScanHalfPoints = 10;

// One object serves one run: run() moves the result out at its end. The plan, the feed, the clock
// and the reports are held by reference and must outlive it. Times in seconds count from start_,
// taken at construction.
class Run
{
public:
    Run(const MeasurementPlan &plan, Rotator &rotator, PowerFeed &feed,
        const std::function<std::chrono::steady_clock::time_point()> &now,
        const std::function<void(std::chrono::milliseconds)> &wait, const MeasurementReports &reports)
        : plan_(plan),
          rotator_(rotator),
          feed_(feed),
          now_(now),
          wait_(wait),
          reports_(reports),
          start_(now()),
          sun_(plan.sun)
    {
        // sun_ is the run's own copy of the plan's request, since the scans write their offsets
        // into it; whatever kind the plan carried is replaced.
        sun_.kind = TargetKind::Sun;
    }

    MeasurementResult run()
    {
        try {
            if (plan_.scanBeamwidthDeg) {
                where_ = "AZ の走査";
                result_.azimuthScan = scan(true);
                // Set before the EL scan, so that the second cut passes through the corrected
                // azimuth. It replaces the plan's offset rather than adding to it, because scan()
                // measures from the sun without offsets and its error already contains the old
                // one.
                sun_.offsetAzimuthDeg = result_.azimuthScan->errorDeg;
                step(scanLine("AZ", *result_.azimuthScan));
                where_ = "EL の走査";
                result_.elevationScan = scan(false);
                sun_.offsetElevationDeg = result_.elevationScan->errorDeg;
                step(scanLine("EL", *result_.elevationScan));
            }
            // A cycle is stored only when measureCycle returns, so an end in the third leaves the
            // first two whole.
            for (int cycle = 1; cycle <= plan_.cycles; ++cycle)
                result_.cycles.push_back(measureCycle(cycle));
        } catch (const RunEnded &ended) {
            if (!ended.rotatorFailed && !ended.stopped) {
                try {
                    rotator_.stop();
                } catch (const Exception &) {
                    // The run's own end is what the user is told.
                }
            }
            result_.stopped = ended.stopped;
            // where_ still names the step that was under way when the exception left it. A run
            // that completes never gets here, and its end stays empty.
            result_.end = ended.why + "（" + where_ + "で測定を終えました）";
        }
        // Runs after a normal end and an early one alike, picking up readings that arrived since
        // the last step.
        collect();
        return std::move(result_);
    }

private:
    double elapsed() const { return std::chrono::duration<double>(now_() - start_).count(); }
    // Rounded to whole seconds: 12.4 s into the run is start + 12, 12.6 s is start + 13. This
    // holds only if plan_.start is the clock time at which the Run was made.
    UtcTime utcAt(double runS) const { return utcFromUnixSeconds(unixSeconds(plan_.start) + std::llround(runS)); }
    void step(const std::string &line) const
    {
        if (reports_.step)
            reports_.step(line);
    }
    void checkStop() const
    {
        if (plan_.pointing.stopRequested && plan_.pointing.stopRequested())
            throw RunEnded{"測定を止めました", true};
    }

    // The sun's place at a moment of the run, with the offsets found so far.
    TargetOutcome sunAt(double runS) const
    {
        PointingRequest then = sun_;
        then.when = utcAt(runS);
        return pointingTarget(then);
    }
    // The target as the rotator is sent, from a moment of the run on, or the end of the run where it has gone too low.
    std::function<RotatorPosition(double)> targetFrom(const PointingRequest &base, double runS) const
    {
        // The target is computed once up front so that a refusal ends the run before the rotator
        // is sent anywhere.
        PointingRequest then = base;
        then.when = utcAt(runS);
        const TargetOutcome first = pointingTarget(then);
        if (!first.target)
            throw RunEnded{first.refusal};
        const auto moving = movingTarget(then, first.target->rotator);
        // The moving target counts from its own zero while callers use the run's time: begun at
        // 100 s and asked for 103 s, it is evaluated at 3 s.
        return [moving, runS](double atS) { return moving(atS - runS); };
    }

    RotatorPosition position()
    {
        try {
            return rotator_.position();
        } catch (const Exception &error) {
            // Marked as the rotator's failure, so that run() does not send a stop to a rotator
            // that has just failed.
            throw RunEnded{error.message(), false, true};
        }
    }

    // Turned to the moving target (a function of the run's time) and held on it for `seconds`.
    void hold(const std::function<RotatorPosition(double)> &targetAt, double seconds)
    {
        checkStop();
        // A receiver that has failed ends the run as soon as a stop would.
        PointingSettings settings = plan_.pointing;
        settings.stopRequested = [this] {
            return (plan_.pointing.stopRequested && plan_.pointing.stopRequested()) || !feed_.failure().empty();
        };
        if (reports_.target)
            reports_.target(targetAt(elapsed()));
        const auto noArrival = [](const RotatorPosition &) {};
        // The first pass, of length 0, is for getting there; the second holds for the time asked.
        // track counts its time from its own start, so `from` is read anew for each pass to turn
        // that into the run's time.
        for (const double length : {0.0, seconds}) {
            const double from = elapsed();
            const PointingOutcome outcome = track(
                rotator_, [&](double e) { return targetAt(from + e); }, settings, length, now_, wait_, noArrival);
            // The combined stop above does not say which of its two causes fired, so the
            // receiver's failure is looked at first; otherwise it would be reported as the user's
            // stop.
            if (outcome.stopped && !feed_.failure().empty())
                throw RunEnded{feed_.failure()};
            if (outcome.stopped)
                throw RunEnded{"測定を止めました", true};
            if (!outcome.failure.empty())
                throw RunEnded{pointingEnd(plan_.rotatorAddress, outcome), false, true};
            collect();
        }
    }

    void collect()
    {
        // Readings taken from the feed are kept here for good: readUntil and dwellLevel look only
        // in result_.readings.
        for (const TimedPower &reading : feed_.take()) {
            result_.readings.push_back(reading);
            if (reports_.reading)
                reports_.reading(reading);
        }
    }

    // Waits until the readings reach the moment: the receiver's failure, a stop or a silence
    // longer than the timeout ends the run.
    void readUntil(double runS)
    {
        for (;;) {
            collect();
            const std::vector<TimedPower> &all = result_.readings;
            // A reading is dated at its middle and so reaches half an interval further. With
            // readings 0.5 s apart, the one at 11.75 covers up to 12.0 and satisfies a wait for
            // 12. A lone reading has no known length and counts as a point.
            const double half = all.size() >= 2 ? (all.back().atS - all[all.size() - 2].atS) / 2 : 0;
            if (!all.empty() && all.back().atS + half >= runS)
                return;
            // Looked at only after the readings, so a receiver that fails once the dwell is fully
            // covered does not spoil it here.
            if (std::string failure = feed_.failure(); !failure.empty())
                throw RunEnded{failure};
            checkStop();
            // The timeout counts from the moment waited for, not from the last reading: for a
            // dwell ending at 12 s and a timeout of 5, the run ends once 17 s has passed.
            if (elapsed() > runS + plan_.readingTimeoutS)
                throw RunEnded{"受信機から " + fixedDecimals(plan_.readingTimeoutS, 0)
                               + " 秒のあいだ読み取りが届きません"};
            wait_(plan_.poll);
        }
    }

    // The readings wholly within the dwell.
    PowerStretch dwellLevel(double fromS, double toS, const char *what) const
    {
        std::vector<PowerReading> readings;
        const std::vector<TimedPower> &all = result_.readings;
        for (const TimedPower &r : all)
            readings.push_back({r.atS, r.powerDb, r.clipped, false});
        const double half = all.size() >= 2 ? (all.back().atS - all[all.size() - 2].atS) / 2 : 0;
        // Both ends are drawn in by half a reading, so that none reaches into the turning before
        // or after: a dwell from 10 to 12 s with 0.5 s readings takes middles from 10.25 to 11.75.
        // The factor 0.999 keeps a reading that just touches the edge from being lost to rounding.
        const std::optional<PowerStretch> stretch = stretchOf(readings, fromS + half * 0.999, toS - half * 0.999);
        if (!stretch)
            throw RunEnded{std::string(what) + "の読み取りがありません（待つ時間が受信機の区間より短すぎます）"};
        return *stretch;
    }

    ScanResult scan(bool azimuth)
    {
        const double beamwidth = *plan_.scanBeamwidthDeg;
        const char *plane = azimuth ? "AZ" : "EL";
        ScanResult scanned;
        std::vector<PowerReading> fitted;
        for (int k = -kScanHalfPoints; k <= kScanHalfPoints; ++k) {
            // A beamwidth of 2 degrees gives offsets from -5 to +5 in steps of 0.5, 21 points,
            // added to the offsets sun_ already has.
            PointingRequest aimed = sun_;
            (azimuth ? aimed.offsetAzimuthDeg : aimed.offsetElevationDeg) += k * beamwidth / 4;
            const auto targetAt = targetFrom(aimed, elapsed());
            hold(targetAt, plan_.settleS);
            // The position is read on both sides of the dwell, and the point is placed by these
            // answers rather than by the offset commanded, so a rotator that stops short does not
            // distort the curve.
            const RotatorPosition first = position();
            const double fromS = elapsed();
            hold(targetAt, plan_.scanDwellS);
            const RotatorPosition last = position();
            const double toS = elapsed();
            readUntil(toS);
            const PowerStretch level = dwellLevel(fromS, toS, "走査の点");
            // Where the antenna stood against the sun's true place, on the sky.
            PointingRequest bare = sun_;
            // Without offsets and at the dwell's middle, this is the sun itself, so the error
            // found is the whole correction. The limit of -90 keeps a low sun from being refused,
            // as the target is dereferenced untested.
            bare.offsetAzimuthDeg = bare.offsetElevationDeg = 0;
            bare.when = utcAt((fromS + toS) / 2);
            bare.lowestElevationDeg = -90;
            const RotatorPosition sky = pointingTarget(bare).target->sky;
            // The middle is taken the short way round: 359 and 1 differ by 2, giving 360 and not
            // 180. The remainder below folds the full turn away.
            const double az = first.azimuth + std::remainder(last.azimuth - first.azimuth, 360.0) / 2;
            // Azimuth shrinks with height: 2 degrees of azimuth at 60 degrees of elevation are 1
            // degree on the sky.
            const double offset = azimuth ? std::remainder(az - sky.azimuth, 360.0) * std::cos(sky.elevation * kDegree)
                                          : (first.elevation + last.elevation) / 2 - sky.elevation;
            scanned.points.push_back({offset, level.powerDb});
            // The offset in degrees takes the place of the time, so the drift fit serves the scan,
            // and its peakTimeS and widthS below are degrees, not seconds.
            fitted.push_back({offset, level.powerDb, level.clipped, false});
            char line[96];
            std::snprintf(line, sizeof line, "Скан %s %d/%d: %+.2f гр, %.2f db", plane, k + kScanHalfPoints + 1,
                          2 * kScanHalfPoints + 1, offset, level.powerDb);
            step(line);
        }
        // The offsets are measured ones and need not rise in the order of the points;
        // scanned.points keeps the order of the scan.
        std::sort(fitted.begin(), fitted.end(),
                  [](const PowerReading &a, const PowerReading &b) { return a.timeS < b.timeS; });
        const DriftOutcome found = fitDrift(fitted);
        if (!found.fit)
            throw RunEnded{std::string(plane)
                           + " の走査に太陽の山が見つかりません（ビーム幅の見当や指向が大きく外れています）"};
        const std::optional<double> beam = beamwidthOfDriftDeg(found.fit->widthS, plan_.sunDiameterDeg);
        if (!beam)
            throw RunEnded{std::string(plane) + " の走査の山の幅 " + twoDecimals(found.fit->widthS)
                           + " 度が太陽の円板より狭く、ビーム幅が求まりません"};
        scanned.beamwidthDeg = *beam;
        scanned.errorDeg = found.fit->peakTimeS;
        return scanned;
    }

    CycleReading measureCycle(int cycle)
    {
        char label[32];
        std::snprintf(label, sizeof label, "%d/%d", cycle, plan_.cycles);
        where_ = std::string(label) + " 周目";
        const std::string prefix = "Цикл " + std::string(label) + ": ";

        hold(targetFrom(sun_, elapsed()), plan_.settleS);
        const double sunFrom = elapsed();
        // The target is made anew for the dwell, so the sun's elevation is checked again after the
        // settling.
        hold(targetFrom(sun_, sunFrom), plan_.dwellS);
        const double sunTo = elapsed();

        // Starts from sun_ to keep the station and the limits. A fixed place drops the scan's
        // offsets, while the sky beside the sun keeps them.
        PointingRequest cold = sun_;
        if (plan_.coldPlace) {
            cold.kind = TargetKind::Fixed;
            cold.fixed = *plan_.coldPlace;
            cold.offsetAzimuthDeg = cold.offsetElevationDeg = 0;
        } else {
            cold.kind = TargetKind::ColdSky;
            cold.coldOffsetDeg = plan_.coldOffsetDeg;
        }
        hold(targetFrom(cold, elapsed()), plan_.settleS);
        const double coldFrom = elapsed();
        hold(targetFrom(cold, coldFrom), plan_.dwellS);
        const double coldTo = elapsed();
        // One wait serves both dwells, since the sun's ended earlier and its readings come before
        // these.
        readUntil(coldTo);

        CycleReading reading;
        reading.atS = (sunFrom + sunTo) / 2;
        reading.at = utcAt(reading.atS);
        const TargetOutcome sunThen = sunAt(reading.atS);
        reading.sun = sunThen.target ? sunThen.target->sky : RotatorPosition{};
        // The levels are worked out only now, when the readings of both dwells are in; the cold
        // one goes first.
        reading.step = stepBetween(dwellLevel(coldFrom, coldTo, "冷たい空"), dwellLevel(sunFrom, sunTo, "太陽"));
        step(prefix + "уровень Солнца " + twoDecimals(reading.step.sun.powerDb) + " db");
        step(prefix + "уровень неба " + twoDecimals(reading.step.cold.powerDb) + " db");
        step(prefix + "Солнце " + twoDecimals(reading.step.sunNoiseDb) + " db");
        if (reports_.cycle)
            reports_.cycle(reading);
        return reading;
    }

    const MeasurementPlan &plan_;
    Rotator &rotator_;
    PowerFeed &feed_;
    const std::function<std::chrono::steady_clock::time_point()> &now_;
    const std::function<void(std::chrono::milliseconds)> &wait_;
    const MeasurementReports &reports_;
    const std::chrono::steady_clock::time_point start_;
    PointingRequest sun_;
    std::string where_ = "測定の始め";
    MeasurementResult result_;
};

} // namespace

MeasurementResult runMeasurement(const MeasurementPlan &plan, Rotator &rotator, PowerFeed &feed,
                                 const std::function<std::chrono::steady_clock::time_point()> &now,
                                 const std::function<void(std::chrono::milliseconds)> &wait,
                                 const MeasurementReports &reports)
{
    // The Run lives only for this call, so its references to the arguments hold. The call blocks
    // until the run has ended.
    return Run(plan, rotator, feed, now, wait, reports).run();
}

std::string scanLine(const char *plane, const ScanResult &scan)
{
    char line[96];
    std::snprintf(line, sizeof line, "Скан %s: ШДН %.2f гр, ошибка %+.2f гр", plane, scan.beamwidthDeg, scan.errorDeg);
    return line;
}

std::vector<SeriesReading> measuredReadings(const MeasurementResult &result)
{
    std::vector<SeriesReading> readings;
    // Only completed cycles are in the result, so a run that ended in its scan gives an empty
    // list.
    for (const CycleReading &cycle : result.cycles)
        readings.push_back(measuredSunNoise(cycle.step.sunNoiseDb, cycle.at));
    return readings;
}
