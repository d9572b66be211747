// The sun-noise G/T measurement: checks field by field, then the report of either page.
#include "calc/sunnoise.h"

#include "physics/sunnoise.h"
#include "runtime/conversions.h"
#include "runtime/exceptions.h"
#include "runtime/formatting.h"

#include <cmath>
#include <limits>
#include <optional>

namespace {

using Problem = std::optional<CheckMessage>;

// Gives nothing on success, with the number in `value`; on failure `value` keeps what it held.
// Empty text is tested before the conversion so that it gets its own message.
Problem readReal(const std::string &text, Double &value, const char *emptyMessage, const char *errorMessage)
{
    if (text.empty())
        return CheckMessage{emptyMessage};
    try {
        value = StrToFloat(text);
    } catch (const Exception &) {
        return CheckMessage{errorMessage};
    }
    return std::nullopt;
}

// A ratio of 0 or below (no sun noise, or a negative flux) is a measurement outcome with no
// logarithm, not a program error: it shows as -INF without a math-error box.
Double gtInDb(Double ratio, const MathLibrary &math)
{
    if (ratio.value() <= 0)
        return -std::numeric_limits<double>::infinity();
    // The ratio is one of powers, so the factor is 10: a ratio of 100 is 20 dB.
    return math.log10(ratio) * 10;
}

// The flux, then the page's own fields, then the frequency: the order of the page's checks.
template <typename ReadOwn>
Problem readMeasurement(const SunNoiseFields &fields, std::int32_t &flux, Double &mhz, ReadOwn readOwn)
{
    if (Problem problem = readSolarFlux(fields.solarFlux, flux))
        return problem;
    // readOwn stores its figures in the caller's variables through its captures. It runs only once
    // the flux has passed, so with both wrong the user sees the flux message.
    if (Problem problem = readOwn())
        return problem;
    return readGtFrequency(fields.mhz, mhz);
}

} // namespace

ReportLines gtReportHead(const std::string &mhzText)
{
    return {
        "Измерение: дата и время    @  UTC",
        "EL=      AZ=    ",
        "Частота= " + mhzText + " MHz",
    };
}

std::optional<CheckMessage> readSolarFlux(const std::string &text, std::int32_t &flux)
{
    if (text.empty())
        return CheckMessage{"ソーラーフラックスを入れてください"};
    try {
        // Text such as "124.8" fails here, and solarFluxHint can then tell the user the nearest
        // whole number.
        flux = StrToInt(text);
    } catch (const Exception &) {
        return CheckMessage{"ソーラーフラックスにエラーがあります"};
    }
    // Only 0 is refused; a negative number passes this check.
    if (flux == 0)
        return CheckMessage{"ソーラーフラックスにエラーがあります"};
    return std::nullopt;
}

std::optional<CheckMessage> readGtFrequency(const std::string &text, Double &mhz)
{
    constexpr const char *kEnterFrequency = "周波数を入れてください";
    if (Problem problem = readReal(text, mhz, kEnterFrequency, "周波数にエラーがあります"))
        return problem;
    // A typed 0 gets the same message as an empty field. The test also keeps 300 / mhz in both
    // measurements from dividing by zero.
    if (mhz == 0)
        return CheckMessage{kEnterFrequency};
    return std::nullopt;
}

std::optional<std::string> solarFluxHint(const std::string &text)
{
    double value = 0;
    try {
        value = StrToFloat(text);
    } catch (const Exception &) {
        return std::nullopt;
    }
    // No hint for infinities and NaN, for numbers already whole, or for those beyond the 32-bit
    // range of the flux. "124.8" passes all three tests and is answered with 125.
    if (!std::isfinite(value) || std::trunc(value) == value || std::abs(value) > 2147483647.0)
        return std::nullopt;
    return "ソーラーフラックスは sfu の整数で入れてください（" + text + " なら " + fixedDecimals(std::round(value), 0)
           + "）";
}

Double CalcGT(std::int32_t solarFlux, Double lambda, Double y)
{
    // Both pages' measurements come through here, so they share one formula and one set of
    // constants, kPageSunNoise.
    return gtRatioOfY(Extended(y), solarFlux, Extended(lambda), kPageSunNoise);
}

Outcome<GtMeasurement> gtFromVolts(const SunNoiseVoltsFields &fields, const MathLibrary &math)
{
    std::int32_t flux = 0;
    Double sun;
    Double cold;
    Double mhz;
    // The sun voltage is checked before the cold one, and the first failure ends the measurement
    // before anything is computed.
    if (Problem problem = readMeasurement(fields, flux, mhz, [&]() -> Problem {
            if (Problem own = readReal(fields.sun, sun, "サンのAF電圧を入れてください", "サンAF電圧にエラーがあります"))
                return own;
            return readReal(fields.cold, cold, "ｺｰﾙﾄﾞｽｶｲのAF電圧を入れてください", "ｺｰﾙﾄﾞｽｶｲAF電圧にエラーがあります");
        }))
        return *problem;

    // The wavelength in metres from a frequency in MHz, with the speed of light taken as 300 000
    // km/s: 1296 MHz gives about 0.2315 m.
    const Double lambda = 300 / mhz;
    // Power goes with the square of the voltage, so the ratio is squared to give the Y factor:
    // 1.61 over 1.0 gives 2.5921, which the next line turns into about 4.14 dB.
    const Double y = math.pow(sun / cold, 2);
    const Double sunNoise = math.log10(y) * 10;
    const Double gt = gtInDb(CalcGT(flux, lambda, y), math);

    ReportLines report = gtReportHead(fields.mhz);
    report.push_back(fillIn("Solar FLUX= %d ", flux));
    report.push_back(fillIn("Солн = %.2f В ", sun.value()));
    report.push_back(fillIn("Холодное небо  = %.2f В", cold.value()));
    report.push_back(" ");
    report.push_back(fillIn("Шум Солнца = %.2f db ", sunNoise.value()));
    report.push_back(fillIn("G/T = %.2f  db/k  ", gt.value()));
    // The figures are handed on unrounded; only the report's text is cut to two decimals.
    return GtMeasurement{report, gt.value(), mhz.value(), sunNoise.value(), y.value(), flux};
}

namespace {

// The decibels page's measurement with the sun noise read by `readSunDb` in the place of the
// page's own field check.
template <typename ReadSunDb>
Outcome<GtMeasurement> decibelsMeasurement(const SunNoiseDecibelsFields &fields, ReadSunDb readSunDb,
                                           const MathLibrary &math)
{
    std::int32_t flux = 0;
    Double sunDb;
    Double mhz;
    // The flux and frequency checks are the same whichever reader is passed; only the source of
    // the sun noise differs.
    if (Problem problem = readMeasurement(fields, flux, mhz, [&] { return readSunDb(sunDb); }))
        return *problem;

    const Double lambda = 300 / mhz;
    // Undoes the decibels to get the Y factor as a power ratio: 4.14 dB gives 10 to the 0.414,
    // about 2.594.
    const Double y = math.pow(10, 0.1 * sunDb);
    const Double gt = gtInDb(CalcGT(flux, lambda, y), math);

    ReportLines report = gtReportHead(fields.mhz);
    report.push_back(fillIn("Solar FLUX = %d", flux));
    // The sun noise is shown as the field's text, not formatted from the number, so its digits
    // stay as they were given.
    report.push_back(fillIn("Шум Солнца = %s db ", fields.sunDb));
    report.push_back(" ");
    report.push_back(fillIn("G/T = %.2f  db/k  ", gt.value()));
    return GtMeasurement{report, gt.value(), mhz.value(), sunDb.value(), y.value(), flux};
}

} // namespace

Outcome<GtMeasurement> gtFromDecibels(const SunNoiseDecibelsFields &fields, const MathLibrary &math)
{
    return decibelsMeasurement(
        fields,
        [&](Double &sunDb) {
            return readReal(fields.sunDb, sunDb, "サンノイズを入れてください", "サンノイズにエラーがあります");
        },
        math);
}

Outcome<GtMeasurement> gtFromDecibels(const SunNoiseDecibelsFields &fields, double measuredDb, const MathLibrary &math)
{
    return decibelsMeasurement(
        fields,
        [&](Double &sunDb) -> Problem {
            // The text in `fields.sunDb` is not parsed on this path, so rounding in it cannot
            // reach the result and it has no check that could fail. It appears only in the report.
            sunDb = measuredDb;
            return std::nullopt;
        },
        math);
}

namespace {

Outcome<ReportLines> reportOf(const Outcome<GtMeasurement> &outcome)
{
    // A failed check's message goes through unchanged; otherwise the report is kept and the
    // figures are dropped.
    if (const auto *message = std::get_if<CheckMessage>(&outcome))
        return *message;
    return std::get<GtMeasurement>(outcome).report;
}

} // namespace

Outcome<ReportLines> measureGtFromVolts(const SunNoiseVoltsFields &fields, const MathLibrary &math)
{
    return reportOf(gtFromVolts(fields, math));
}

Outcome<ReportLines> measureGtFromDecibels(const SunNoiseDecibelsFields &fields, const MathLibrary &math)
{
    return reportOf(gtFromDecibels(fields, math));
}
