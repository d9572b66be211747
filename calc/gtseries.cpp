// The statistics of a sun-noise series.
#include "calc/gtseries.h"

#include "runtime/formatting.h"

#include <cmath>

namespace {

// The two-sided 95 % points of Student's t for 1 to 30 degrees of freedom.
constexpr double kT95[]
    = {12.706, 4.303, 3.182, 2.776, 2.571, 2.447, 2.365, 2.306, 2.262, 2.228, 2.201, 2.179, 2.160, 2.145, 2.131,
       2.120,  2.110, 2.101, 2.093, 2.086, 2.080, 2.074, 2.069, 2.064, 2.060, 2.056, 2.052, 2.048, 2.045, 2.042};

double mean(const std::vector<double> &values)
{
    double sum = 0;
    for (const double value : values)
        sum += value;
    return sum / double(values.size());
}

double standardDeviation(const std::vector<double> &values)
{
    if (values.size() < 2)
        return 0;
    const double centre = mean(values);
    double squares = 0;
    for (const double value : values)
        squares += (value - centre) * (value - centre);
    return std::sqrt(squares / double(values.size() - 1));
}

std::string readingLine(std::size_t index, const SeriesReading &reading, const ReadingOutcome &outcome)
{
    std::string line = std::to_string(index + 1) + "  " + (reading.time.empty() ? "-" : reading.time) + "  ";
    line += reading.volts ? "Солн " + reading.sun + " В, Хол " + reading.cold + " В" : "Шум " + reading.sunDb + " db";
    if (!reading.included)
        return line + "  не учтено";
    line += "  Y " + fixedDecimals(outcome.y, 3) + "  " + twoDecimals(outcome.sunNoiseDb) + " db  G/T "
            + twoDecimals(outcome.gtDb);
    return outcome.counted ? line : line + "  не учтено: " + outcome.reason;
}

} // namespace

double studentT95(int degreesOfFreedom)
{
    if (degreesOfFreedom <= 30)
        return kT95[degreesOfFreedom - 1];
    // Cornish and Fisher's expansion about the normal point, within 0.001 beyond 30.
    const double z = 1.959964;
    const double v = degreesOfFreedom;
    return z + (z * z * z + z) / (4 * v) + (5 * std::pow(z, 5) + 16 * z * z * z + 3 * z) / (96 * v * v);
}

Outcome<SeriesResult> measureSeries(const SunNoiseFields &common, const std::vector<SeriesReading> &readings,
                                    const GtRecord &record, const MathLibrary &math)
{
    SeriesResult series;
    std::vector<double> ys;
    std::vector<double> sunNoises;
    std::vector<double> gts;
    std::optional<GtMeasurement> any;
    for (std::size_t i = 0; i < readings.size(); ++i) {
        const SeriesReading &reading = readings[i];
        ReadingOutcome outcome;
        if (reading.included) {
            const Outcome<GtMeasurement> measured = reading.volts
                                                        ? gtFromVolts({common, reading.sun, reading.cold}, math)
                                                        : gtFromDecibels({common, reading.sunDb}, math);
            if (const auto *message = std::get_if<CheckMessage>(&measured))
                return CheckMessage{"読み取り " + std::to_string(i + 1) + ": " + message->text};
            const GtMeasurement &one = std::get<GtMeasurement>(measured);
            outcome = {one.y, one.sunNoiseDb, one.gtDb, std::isfinite(one.gtDb), {}};
            if (outcome.counted) {
                ys.push_back(one.y);
                sunNoises.push_back(one.sunNoiseDb);
                gts.push_back(one.gtDb);
                any = one;
            } else {
                outcome.reason = "G/T の比が 0 以下です（Y ≤ 1）";
            }
        }
        series.readings.push_back(outcome);
    }
    if (!any)
        return CheckMessage{"平均できる読み取りがありません"};

    series.mhz = any->mhz;
    series.flux = any->flux;
    series.n = int(ys.size());
    series.meanY = mean(ys);
    series.sunNoiseDb = 10 * std::log10(series.meanY);
    series.sunNoiseSd = standardDeviation(sunNoises);
    const double lambda = 300 / any->mhz;
    series.gtDb = 10 * std::log10(CalcGT(any->flux, lambda, series.meanY).value());
    if (series.n >= 2)
        series.gtHalfWidth = studentT95(series.n - 1) * standardDeviation(gts) / std::sqrt(double(series.n));

    // The page's report for the mean, as if its Y had been measured once.
    const Outcome<GtMeasurement> meanReport = gtFromDecibels({common, twoDecimals(series.sunNoiseDb)}, math);
    ReportLines report = std::get<GtMeasurement>(meanReport).report;
    report.back() = fillIn("G/T = %.2f  db/k  ", series.gtDb);
    report = recordedGtReport(report, series.gtDb, any->mhz, record);
    const std::string spread = series.gtHalfWidth ? " ± " + twoDecimals(*series.gtHalfWidth) : std::string();
    report.push_back("G/T = " + twoDecimals(series.gtDb) + spread + "  db/k (95 %, n = " + std::to_string(series.n)
                     + ")");
    if (record.dishMm) {
        series.gtCorrected = series.gtDb + 10 * std::log10(sunSizeCorrection(any->mhz, *record.dishMm).k);
        report.push_back("G/T с поправкой = " + twoDecimals(*series.gtCorrected) + spread + "  db/k");
    }
    report.push_back("Шум Солнца = " + twoDecimals(series.sunNoiseDb) + " ± " + twoDecimals(series.sunNoiseSd)
                     + " db (СКО), Y = " + fixedDecimals(series.meanY, 4));
    report.push_back("Измерения:");
    for (std::size_t i = 0; i < readings.size(); ++i)
        report.push_back(readingLine(i, readings[i], series.readings[i]));
    series.report = report;
    return series;
}
