// The statistics of a sun-noise series.
#include "calc/gtseries.h"

#include "calc/plausibility.h"
#include "calc/utctime.h"

#include "physics/radio.h"
#include "physics/statistics.h"
#include "physics/sunnoise.h"
#include "physics/sunposition.h"
#include "runtime/conversions.h"
#include "runtime/exceptions.h"
#include "runtime/formatting.h"
#include "runtime/visibletext.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// The limit applies to the gap between the earliest and the latest reading, 43200 s; a gap of
// exactly 12 h still passes, since only a larger one is refused.
constexpr long long kLongestSeriesSeconds = 12 * 3600;

// Asked only after a calculation has faulted, to pick the reason that is told. Text that
// StrToFloat refuses counts as not zero, so the caller falls back to the general message and no
// second fault escapes from its handler.
bool isZero(const std::string &text)
{
    try {
        return StrToFloat(text) == 0;
    } catch (const Exception &) {
        return false;
    }
}

// G/T in dB/K of a Y factor by the page's formula, -inf where the ratio is 0 or below.
double gtDbOf(std::int32_t flux, double mhz, double y)
{
    // 300 / mhz is the wavelength in metres: 10368 MHz gives about 0.0289 m.
    return gtDbOfY(y, flux, 300 / mhz, kPageSunNoise);
}

// The line ends early where there are no figures to print: for a reading left out by the user,
// then for one that faulted, which gives its reason instead.
std::string readingLine(std::size_t index, const SeriesReading &reading, const ReadingOutcome &outcome)
{
    std::string line = std::to_string(index + 1) + "  " + (reading.time.empty() ? "-" : reading.time) + "  ";
    if (outcome.sunElevation)
        line += "EL " + fixedDecimals(*outcome.sunElevation, 1) + "  ";
    line += reading.volts ? "Солн " + reading.sun + " В, Хол " + reading.cold + " В" : "Шум " + reading.sunDb + " db";
    if (!reading.included)
        return line + "  не учтено";
    if (!outcome.computed)
        return line + "  не учтено: " + outcome.reason;
    line += "  Y " + fixedDecimals(outcome.y, 3) + "  " + twoDecimals(outcome.sunNoiseDb) + " db  G/T "
            + twoDecimals(outcome.gtDb);
    // A reading can be computed and still not counted; it then keeps its figures and the reason
    // follows them.
    return outcome.counted ? line : line + "  не учтено: " + outcome.reason;
}

// The included readings' times: none, or each a time within 12 h of the others; their mean to
// the minute becomes the record's time.
std::optional<CheckMessage> readTimes(const std::vector<SeriesReading> &readings,
                                      std::vector<std::optional<UtcTime>> &times, std::optional<UtcTime> &meanTime)
{
    std::vector<long long> seconds;
    std::optional<std::size_t> untimed;
    // `times` stays parallel to `readings`, so the caller may index both alike. Excluded and
    // untimed readings keep an empty slot, and an excluded reading's time is not even parsed.
    times.assign(readings.size(), std::nullopt);
    for (std::size_t i = 0; i < readings.size(); ++i) {
        if (!readings[i].included)
            continue;
        if (readings[i].time.empty()) {
            // Keeps the first untimed reading, the one the message below names.
            untimed = untimed.value_or(i);
            continue;
        }
        times[i] = readReadingTime(readings[i].time);
        if (!times[i])
            return CheckMessage{
                "読み取り " + std::to_string(i + 1) + ": 時刻 '" + excerpt(readings[i].time)
                + "' が読めません（2025-02-16T10:00Z か 2025-02-16T10:00:30Z のように UTC で、1900 年から 2199 年まで）"};
        seconds.push_back(unixSeconds(*times[i]));
    }
    // With no times at all the check passes and `meanTime` stays empty, so the record keeps the
    // time it came with. This must precede the test of `untimed`, which would otherwise refuse a
    // wholly untimed series.
    if (seconds.empty())
        return std::nullopt;
    if (untimed)
        return CheckMessage{"読み取り " + std::to_string(*untimed + 1)
                            + " に時刻がありません: 時刻はどの読み取りにも入れるか、どれにも入れないでください"};
    const auto [first, last] = std::minmax_element(seconds.begin(), seconds.end());
    if (*last - *first > kLongestSeriesSeconds)
        return CheckMessage{"読み取りの時刻が 12 時間より離れています（" + isoTime(utcFromUnixSeconds(*first))
                            + " から " + isoTime(utcFromUnixSeconds(*last))
                            + "）: 一つの測定の読み取りだけをまとめてください"};
    // Offsets from the earliest reading are averaged, each at most 43200 s, and added back to it.
    // Readings at 10:00:00, 10:01:00 and 10:04:00 give (0 + 60 + 240) / 3 = 100 s, so the centre
    // is 10:01:40 and the record's time 10:02.
    long long offsets = 0;
    for (const long long s : seconds)
        offsets += s - *first;
    const double centre = double(*first) + double(offsets) / double(seconds.size());
    meanTime = utcFromUnixSeconds(60 * std::llround(centre / 60));
    return std::nullopt;
}

} // namespace

SeriesReading measuredSunNoise(double sunNoiseDb, const std::optional<UtcTime> &at)
{
    SeriesReading reading;
    reading.volts = false;
    reading.sunDb = twoDecimals(sunNoiseDb);
    // Text and number must be set together: measuredSunDb gives the number back only while the
    // text still shows it.
    reading.sunDbMeasured = sunNoiseDb;
    if (at)
        reading.time = isoTimeWithSeconds(*at);
    return reading;
}

std::string intervalText(const GtInterval &interval)
{
    // The infinity is spelled out here because unprintableFigures lets through only "INF" directly
    // after the "−" sign written below; a plain hyphen there would make it refuse the line.
    const std::string minus = std::isinf(interval.minus) ? "INF" : twoDecimals(interval.minus);
    const std::string plus = twoDecimals(interval.plus);
    // The printed texts are compared, not the numbers: 0.284 and 0.279 both print 0.28 and become
    // "± 0.28".
    return minus == plus ? "± " + plus : "(−" + minus + "/+" + plus + ")";
}

std::string gtWithInterval(double gtDb, const std::optional<GtInterval> &interval)
{
    if (!interval)
        return twoDecimals(gtDb) + "  db/k";
    const std::string spread = intervalText(*interval);
    return twoDecimals(gtDb) + " " + spread + (spread.rfind("±", 0) == 0 ? "  db/k" : " db/k");
}

// Failures come in two kinds. A CheckMessage from any included reading ends the whole series,
// while an exception or a Y out of range only leaves that reading out of the mean. Each pass of
// the loop pushes one outcome or returns, which keeps `series.readings` in step with `readings`
// for the report's last lines.
Outcome<SeriesResult> measureSeries(const SunNoiseFields &common, const std::vector<SeriesReading> &readings,
                                    const GtRecord &record, const MathLibrary &math)
{
    // Built beyond the page, the series takes no flux or frequency that no sun has.
    if (std::optional<CheckMessage> problem = refuseImplausibleSunNoise(common))
        return *problem;
    SeriesResult series;
    series.record = record;
    std::vector<std::optional<UtcTime>> times;
    std::optional<UtcTime> meanTime;
    if (std::optional<CheckMessage> problem = readTimes(readings, times, meanTime))
        return *problem;
    if (meanTime) {
        // Set before addRecordLines and predictedSunNoiseDb are given the record, so that both see
        // the mean time.
        series.record.time = *meanTime;
        series.timedByReadings = true;
    }
    const std::optional<GeoPosition> where = locatorCentre(record.locator);

    std::vector<double> ys;
    std::vector<double> sunNoises;
    std::optional<GtMeasurement> any;
    for (std::size_t i = 0; i < readings.size(); ++i) {
        const SeriesReading &reading = readings[i];
        ReadingOutcome outcome;
        if (where && times[i])
            outcome.sunElevation = sunPosition(*where, *times[i]).elevation;
        if (reading.included) {
            // Empty only when the calculation threw; a failed check still fills it, with a message
            // in place of a measurement.
            std::optional<Outcome<GtMeasurement>> tried;
            const std::optional<double> measuredDb = measuredSunDb(reading);
            try {
                tried = reading.volts ? gtFromVolts({common, reading.sun, reading.cold}, math)
                        : measuredDb  ? gtFromDecibels({common, reading.sunDb}, *measuredDb, math)
                                      : gtFromDecibels({common, reading.sunDb}, math);
            } catch (const Exception &fault) {
                // A fault of one reading leaves the others their mean; it is told why.
                outcome.reason = reading.volts && isZero(reading.cold)
                                     ? "コールドスカイの電圧が 0 で Y が決まりません"
                                     : "数の範囲を超えて計算できません（" + fault.message() + "）";
            }
            if (!tried) {
                series.readings.push_back(outcome);
                continue;
            }
            const Outcome<GtMeasurement> &measured = *tried;
            if (const auto *message = std::get_if<CheckMessage>(&measured))
                return CheckMessage{"読み取り " + std::to_string(i + 1) + ": " + message->text};
            const GtMeasurement &one = std::get<GtMeasurement>(measured);
            // A weak sun's reading at or below the cold sky is noise about a small true Y: it
            // counts, or the mean would be biased upwards.
            outcome = {one.y, one.sunNoiseDb, one.gtDb, std::isfinite(one.y), true, {}, outcome.sunElevation};
            if (outcome.counted) {
                // Y enters the mean even when it has no finite logarithm; only the spread in dB
                // has to do without such a reading.
                ys.push_back(one.y);
                if (std::isfinite(one.sunNoiseDb))
                    sunNoises.push_back(one.sunNoiseDb);
                any = one;
            } else {
                outcome.reason = "Y が数の範囲を超えています";
            }
        }
        series.readings.push_back(outcome);
    }
    if (!any)
        return CheckMessage{"平均できる読み取りがありません"};

    // Any counted reading will do for frequency and flux, as all were computed from the same
    // `common` fields.
    series.mhz = any->mhz;
    series.flux = any->flux;
    series.n = int(ys.size());
    // The mean is taken of Y itself and only then turned into dB. Y of 1 and 3 average to 2, or
    // 3.01 dB, whereas averaging 0 and 4.77 dB would give 2.39.
    series.meanY = mean(ys);
    series.gtDb = gtDbOf(series.flux, series.mhz, series.meanY);
    if (!std::isfinite(series.gtDb))
        return CheckMessage{"G/T の比が 0 以下です（平均の Y = " + fixedDecimals(series.meanY, 4)
                            + "）: この読み取りからは G/T が求められません"};
    series.sunNoiseDb = decibels(series.meanY);
    series.sunNoiseSd = sampleStandardDeviation(sunNoises);
    if (series.n >= 2) {
        // The t-interval of the mean Y, carried to G/T at its two ends.
        const MeanInterval y = meanInterval95(ys);
        // Where the lower Y has no G/T, gtDbOf gives -inf and the subtraction makes `minus` +inf.
        // The logarithm makes the lower arm the longer: ends at 16.70 and 17.27 about 17.00 give
        // 0.30 and 0.27.
        series.gtInterval = GtInterval{series.gtDb - gtDbOf(series.flux, series.mhz, y.low),
                                       gtDbOf(series.flux, series.mhz, y.high) - series.gtDb};
    }

    // The decibels page's report of the mean, each figure once: the sun noise with its spread,
    // G/T with its interval.
    ReportLines report = gtReportHead(common.mhz);
    report.push_back(fillIn("Solar FLUX = %d", series.flux));
    // One reading has no spread to speak of.
    report.push_back("Шум Солнца = " + twoDecimals(series.sunNoiseDb)
                     + (series.n > 1 ? " ± " + twoDecimals(series.sunNoiseSd) + " db (СКО)" : std::string(" db"))
                     + ", Y = " + fixedDecimals(series.meanY, 4));
    report.push_back(" ");
    report.push_back("G/T = " + gtWithInterval(series.gtDb, series.gtInterval)
                     + " (95 %, n = " + std::to_string(series.n) + ")");
    // The call also appends the record's own lines, so it has to stand between the G/T line and
    // the corrected one.
    if (const std::optional<SunSizeCorrection> correction = addRecordLines(report, series.mhz, series.record)) {
        series.k = correction->k;
        // K multiplies the ratio, so in dB it is a plain shift and the interval keeps its width. A
        // 0.5° sun in a 1° beam has x = 0.173 and K = 1.089, which adds 0.37 dB.
        series.gtCorrected = series.gtDb + decibels(correction->k);
        report.push_back("G/T с поправкой = " + gtWithInterval(*series.gtCorrected, series.gtInterval));
    }
    series.predictedSunDb = predictedSunNoiseDb(series.mhz, series.flux, series.record);
    if (series.predictedSunDb)
        report.push_back(predictionLine(*series.predictedSunDb, series.sunNoiseDb));
    report.push_back("Измерения:");
    for (std::size_t i = 0; i < readings.size(); ++i)
        report.push_back(readingLine(i, readings[i], series.readings[i]));
    series.report = report;
    return series;
}
