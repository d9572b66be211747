// Filling the G/T report's record.
#include "calc/gtrecord.h"

#include "calc/fieldnumber.h"
#include "calc/modelrange.h"

#include "physics/galactic.h"
#include "physics/radio.h"
#include "physics/stationbudget.h"
#include "physics/sunnoise.h"
#include "physics/sunposition.h"
#include "physics/systemtemperature.h"
#include "runtime/conversions.h"
#include "runtime/formatting.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// Checks the optional texts that go with a G/T measurement and extends the finished report with
// what they allow. Most readers return a message on failure and nothing on success, and take an
// empty text as not given. recordedGtReport copies the measured lines, lets addRecordLines rewrite
// the first two and append the rest, then adds the corrected G/T and the predicted sun noise. Each
// addition depends on its own data: the sun's place on the locator, the beam on the dish, the
// prediction on dish and receiver. The measured G/T itself is not changed.
constexpr double kLowSunDegrees = 10;

// Less than this moves G/T by less than a reading's own spread: no warning.
constexpr double kGalaxyWarnsFromDb = 0.1;
// A receiver not known is taken as one of this noise figure, with no cable loss before it.
constexpr double kAssumedNoiseFigureDb = 1;

// The system temperature the galaxy's extra noise is weighed against: the average sky, the
// ground the budget takes, and the station's receiver where it is known.
double stationSystemK(double mhz, const GtRecord &record)
{
    SystemTemperatureParts parts;
    // The average sky, not the one in the antenna's direction: the galaxy's share is added on top
    // of this total by the caller and would otherwise count twice.
    parts.skyK = skyTemperatureK(mhz);
    parts.groundK = kGroundWithoutFeedK;
    parts.lossDb = record.receiver ? record.receiver->lossDb : 0;
    parts.receiverK
        = noiseTemperatureOfFigureK(record.receiver ? record.receiver->noiseFigureDb : kAssumedNoiseFigureDb);
    return systemTemperature(parts).totalK;
}

// What the sky in the direction adds over the average sky, and what that does to G/T at the
// station's T_sys; nothing where that is under 0.1 dB or the galaxy does not glow there.
std::optional<std::string> galaxyWarning(const char *what, double mhz, const GalacticPosition &position,
                                         const GtRecord &record)
{
    if (!galaxyAddsNoise(mhz, position))
        return std::nullopt;
    const double skyK = skyTemperatureTowardsK(mhz, position);
    const double averageK = skyTemperatureK(mhz);
    const double systemK = stationSystemK(mhz, record);
    // With 100 K above the average and a system of 300 K this is 10·log10(1.333), about 1.25 dB;
    // the 0.1 dB limit is reached near 7 K. A direction colder than the average counts as 0 and
    // gives no warning.
    const double effectDb = 10 * std::log10(1 + std::max(skyK - averageK, 0.0) / systemK);
    // Where the sky's model gives no number (a frequency the page takes, no sky has), no word.
    if (!(effectDb >= kGalaxyWarnsFromDb) || !std::isfinite(effectDb) || !std::isfinite(skyK))
        return std::nullopt;
    return std::string(what) + "が銀河面の近く（b = " + fixedDecimals(position.latitude, 1)
           + "°）にあり、その方向の空はおよそ " + fixedDecimals(skyK, 0) + " K（平均の空は "
           + fixedDecimals(averageK, 0) + " K）です: 銀河の雑音で G/T は " + twoDecimals(effectDb)
           + " dB ほど低く出ます（Tсист " + fixedDecimals(systemK, 0) + " K"
           + (record.receiver ? "" : "、受信機の雑音指数を 1 dB として") + "）";
}

// The galaxy behind the sun and behind the cold sky: where each stands, and a warning where
// the sky there is enough above the average to move G/T.
void addGalaxyLines(ReportLines &lines, double mhz, const GtRecord &record)
{
    const GalacticPosition sun = sunGalactic(record.time);
    const std::optional<std::string> sunWarning = galaxyWarning("太陽", mhz, sun, record);
    // The sun's galactic place needs the time alone, so it can be given without a station. Without
    // a locator the line appears only to go with a warning.
    if (!record.locator.empty() || sunWarning)
        lines.push_back("Солнце в Галактике: l = " + fixedDecimals(sun.longitude, 1)
                        + ", b = " + fixedDecimals(sun.latitude, 1));
    if (sunWarning)
        lines.push_back(*sunWarning);
    // An azimuth and elevation name a point of the sky only for a known place and time, so the
    // cold sky needs the locator as well.
    const std::optional<GeoPosition> where = locatorCentre(record.locator);
    if (!record.coldSky || !where)
        return;
    const GalacticPosition cold = galacticOfSky(*where, record.time, *record.coldSky);
    lines.push_back("Холодное небо AZ= " + fixedDecimals(record.coldSky->azimuth, 1) + "  EL= "
                    + fixedDecimals(record.coldSky->elevation, 1) + ": b = " + fixedDecimals(cold.latitude, 1));
    if (const std::optional<std::string> coldWarning = galaxyWarning("冷たい空の基準", mhz, cold, record))
        lines.push_back(*coldWarning);
}

} // namespace

// An empty text is accepted and leaves locator empty, as a refused one does, so no earlier value
// survives. Only a text that locatorCentre can place is put into its canonical form.
std::optional<CheckMessage> readLocator(const std::string &text, std::string &locator)
{
    locator.clear();
    if (text.empty())
        return std::nullopt;
    if (!locatorCentre(text))
        return CheckMessage{"ロケーターが正しくありません（JO65、KP20le、FN31pr54 のように 4、6、8、10 文字で）"};
    locator = canonicalLocator(text);
    return std::nullopt;
}

std::optional<CheckMessage> readDishDiameter(const std::string &text, std::optional<double> &mm)
{
    return readNumberIn(text.empty() ? std::nullopt : std::optional(text), 0, 1e6, false,
                        "パラボラの直径は mm で 0 より大きく 1000000 までの数を入れてください（例: 3000）", mm);
}

// The receiver counts as known only when its noise figure is given. Loss and efficiency are
// checked before that, so a wrong entry there is reported even with the noise figure left empty.
// Values gather in a local, and receiver is set at the very end, so a failed check leaves it
// empty.
std::optional<CheckMessage> readReceiver(const std::string &noiseFigureDb, const std::string &lossDb,
                                         const std::string &efficiencyPercent, std::optional<StationReceiver> &receiver)
{
    receiver.reset();
    StationReceiver read;
    if (!lossDb.empty()) {
        if (std::optional<CheckMessage> problem = readNumberIn(
                lossDb, 0, 30, true, "給電線の損失は dB で 0 から 30 までの数を入れてください（例: 0.3）", read.lossDb))
            return problem;
    }
    double percent = 55;
    if (!efficiencyPercent.empty()) {
        if (std::optional<CheckMessage> problem
            = readNumberIn(efficiencyPercent, 0, 100, false,
                           "開口効率は 0 % より大きく 100 % までの数を入れてください（例: 55）", percent))
            return problem;
    }
    // Entered in percent but kept as a fraction: the default of 55 becomes 0.55.
    read.efficiency = percent / 100;
    if (noiseFigureDb.empty())
        return std::nullopt;
    if (std::optional<CheckMessage> problem
        = readNumberIn(noiseFigureDb, 0, 30, true,
                       "受信機の雑音指数は dB で 0 から 30 までの数を入れてください（例: 0.5）", read.noiseFigureDb))
        return problem;
    receiver = read;
    return std::nullopt;
}

// Both angles empty means no cold sky was given. Otherwise both must be in range, since one angle
// alone gives no direction.
std::optional<CheckMessage> readColdSky(const std::string &azimuth, const std::string &elevation,
                                        std::optional<SkyPosition> &coldSky)
{
    coldSky.reset();
    if (azimuth.empty() && elevation.empty())
        return std::nullopt;
    const std::optional<double> az = floatWithin(azimuth, 0, 360, true);
    const std::optional<double> el = floatWithin(elevation, 0, 90, true);
    if (!az || !el)
        return CheckMessage{"冷たい空の向きは方位 0〜360°と仰角 0〜90°の両方を入れてください（例: 180 と 45）"};
    // SkyPosition takes the elevation first, the reverse of this function's parameters.
    coldSky = SkyPosition{*el, *az};
    return std::nullopt;
}

std::optional<CheckMessage> readRecordTime(const std::string &text, UtcTime &time)
{
    const std::optional<UtcTime> read = readUtcTime(text);
    if (!read)
        return CheckMessage{"時刻は 2025-02-16T10:00Z のように UTC で、1900 年から 2199 年までの時刻を入れてください"};
    time = *read;
    return std::nullopt;
}

// The default is set before the text is looked at, so an empty text leaves degrees at
// kRadioSunDegrees.
std::optional<CheckMessage> readSunSize(const std::string &text, double &degrees)
{
    degrees = kRadioSunDegrees;
    if (text.empty())
        return std::nullopt;
    // The radio sun is from about 0.5° at centimetre waves to some 1.5° at VHF, its corona included.
    return readNumberIn(text, 0, 5, false, "太陽の大きさは度で 5 以下の正の数を入れてください（例: 0.5）", degrees);
}

// The table's lines and the record's source both write the flux through this, so one figure reads
// the same in both.
std::string fluxFigure(double flux)
{
    return fixedDecimals(flux, 1);
}

// Gives, for example, "Learmonth 0500 UTC 2025 Feb 16, 125.8 (610–1415 MHz), разброс 3.1 %". The
// spread is held as a fraction, here 0.031, and is left out when there is none.
std::string fluxSourceText(const FluxSource &source)
{
    std::string text = source.observatory + " " + source.utc + " UTC " + source.date + ", " + fluxFigure(source.flux)
                       + " (" + source.span + " MHz)" + (source.estimate ? " оценка" : "");
    if (source.spread)
        text += ", разброс " + fixedDecimals(*source.spread * 100, 1) + " %";
    return text;
}

// The wavelength is worked out in millimetres to match dishMm: at 1296 MHz it is 300000/1296,
// about 231.5 mm.
SunSizeCorrection sunSizeCorrection(double mhz, double dishMm, double sunDegrees)
{
    // The page's own wavelength, 300/f, since the correction applies to the page's G/T.
    const double beamwidth = halfPowerBeamwidthDeg(300000 / mhz, dishMm);
    const SunSizeFactor factor = sunSizeFactor(sunDegrees, beamwidth);
    return {beamwidth, factor.k, factor.resolved};
}

// Needs both the dish and the receiver, and gives nothing when either is absent or the budget
// yields no finite number, so the report then has no prediction line.
std::optional<double> predictedSunNoiseDb(double mhz, double fluxSfu, const GtRecord &record)
{
    if (!record.dishMm || !record.receiver)
        return std::nullopt;
    BudgetInputs inputs;
    inputs.mhz = mhz;
    // The record holds millimetres and the budget takes metres, so 3000 becomes 3.
    inputs.diameterM = *record.dishMm / 1000;
    inputs.efficiency = record.receiver->efficiency;
    inputs.noiseFigureDb = record.receiver->noiseFigureDb;
    inputs.lossDb = record.receiver->lossDb;
    inputs.fluxSfu = fluxSfu;
    inputs.sunDiameterDeg = record.sunSizeDeg;
    const double predicted = stationBudget(inputs).sunNoiseDb;
    return std::isfinite(predicted) ? std::optional(predicted) : std::nullopt;
}

// The difference is measured less predicted, with its sign always written: 9.50 measured against
// 10.00 predicted gives "-0.50". A measurement that is not finite leaves the prediction standing
// alone.
std::string predictionLine(double predictedDb, double measuredDb)
{
    std::string line = "Прогноз шума Солнца " + twoDecimals(predictedDb) + " db";
    if (std::isfinite(measuredDb)) {
        char difference[32];
        std::snprintf(difference, sizeof difference, "%+.2f", measuredDb - predictedDb);
        line.append(", разница ").append(difference).append(" db");
    }
    return line;
}

ReportLines recordedGtReport(const GtMeasurement &measured, const GtRecord &record)
{
    ReportLines lines = measured.report;
    // K is a factor, so it is added in decibels: K = 1.05 raises G/T by about 0.21 dB. Without a
    // correction the line is left out.
    if (const std::optional<SunSizeCorrection> correction = addRecordLines(lines, measured.mhz, record))
        lines.push_back("G/T с поправкой = " + twoDecimals(measured.gtDb + 10 * std::log10(correction->k)) + "  db/k");
    if (const std::optional<double> predicted = predictedSunNoiseDb(measured.mhz, measured.flux, record))
        lines.push_back(predictionLine(*predicted, measured.sunNoiseDb));
    return lines;
}

// The report must already hold at least two lines, since the first two are overwritten in place.
// Everything else is appended, so the order of the steps is the order in the report. The
// correction is returned for the caller to apply to G/T, and is nothing without a dish or with one
// too small for the beam's model.
std::optional<SunSizeCorrection> addRecordLines(ReportLines &lines, double mhz, const GtRecord &record)
{
    lines[0] = "Измерение: дата и время " + reportTime(record.time) + " UTC";
    std::optional<SkyPosition> sun;
    if (const std::optional<GeoPosition> where = locatorCentre(record.locator)) {
        // Set only when the locator gives a place. Without one the second line stays as the
        // measurement wrote it, and neither warning about the sun's height below can appear.
        sun = sunPosition(*where, record.time);
        lines[1] = "EL= " + fixedDecimals(sun->elevation, 1) + "  AZ= " + fixedDecimals(sun->azimuth, 1);
        lines.push_back("Станция: " + record.locator);
    }
    if (!record.fluxSource.empty())
        lines.push_back("Поток: " + record.fluxSource);
    // An elevation of −2° gives the first warning alone, 4° the second, and 10° or more neither.
    if (sun && sun->elevation < 0)
        lines.push_back("太陽は地平線の下です: この時刻には太陽雑音を測れません");
    else if (sun && sun->elevation < kLowSunDegrees)
        lines.push_back("太陽の仰角が 10° より低く、地面と大気の雑音で結果がゆがみます");
    addGalaxyLines(lines, mhz, record);
    if (!record.dishMm)
        return std::nullopt;
    // The page computes any frequency; the beam's model holds for a dish some wavelengths across.
    if (const std::optional<std::string> small = dishTooSmall(*record.dishMm, mhz)) {
        lines.push_back(*small + ": ビーム幅と太陽の大きさの補正は書きません");
        return std::nullopt;
    }
    const SunSizeCorrection correction = sunSizeCorrection(mhz, *record.dishMm, record.sunSizeDeg);
    lines.push_back("ШДН " + twoDecimals(correction.beamwidth) + " гр, K = " + fixedDecimals(correction.k, 3));
    if (correction.resolved)
        lines.push_back(
            "ビームが太陽より狭く、太陽が分解されています: 補正 K は太陽面の明るさの分布によって変わります");
    return correction;
}
