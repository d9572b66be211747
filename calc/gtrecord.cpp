// Filling the G/T report's record.
#include "calc/gtrecord.h"

#include "physics/radio.h"
#include "physics/sunnoise.h"
#include "physics/sunposition.h"
#include "runtime/conversions.h"
#include "runtime/formatting.h"

#include <cmath>

namespace {

constexpr double kLowSunDegrees = 10;

} // namespace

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
    mm.reset();
    if (text.empty())
        return std::nullopt;
    const std::optional<double> value = positiveFloat(text);
    if (!value || *value > 1e6)
        return CheckMessage{"パラボラの直径は mm で正の数を入れてください（例: 3000）"};
    mm = value;
    return std::nullopt;
}

std::optional<CheckMessage> readRecordTime(const std::string &text, UtcTime &time)
{
    const std::optional<UtcTime> read = readUtcTime(text);
    if (!read)
        return CheckMessage{"時刻は 2025-02-16T10:00Z のように UTC で入れてください"};
    time = *read;
    return std::nullopt;
}

std::optional<CheckMessage> readSunSize(const std::string &text, double &degrees)
{
    degrees = kRadioSunDegrees;
    if (text.empty())
        return std::nullopt;
    // The radio sun is from about 0.5° at centimetre waves to some 1.5° at VHF, its corona included.
    const std::optional<double> value = positiveFloat(text);
    if (!value || *value > 5)
        return CheckMessage{"太陽の大きさは度で 5 以下の正の数を入れてください（例: 0.5）"};
    degrees = *value;
    return std::nullopt;
}

std::string fluxSourceText(const FluxSource &source)
{
    std::string text = source.observatory + " " + source.utc + " UTC " + source.date + ", " + source.flux + " ("
                       + source.span + " MHz)" + (source.estimate ? " оценка" : "");
    if (source.spread)
        text += ", разброс " + fixedDecimals(*source.spread * 100, 1) + " %";
    return text;
}

SunSizeCorrection sunSizeCorrection(double mhz, double dishMm, double sunDegrees)
{
    // The page's own wavelength, 300/f, since the correction applies to the page's G/T.
    const double beamwidth = halfPowerBeamwidthDeg(300000 / mhz, dishMm);
    const SunSizeFactor factor = sunSizeFactor(sunDegrees, beamwidth);
    return {beamwidth, factor.k, factor.resolved};
}

ReportLines recordedGtReport(const ReportLines &report, double gtDb, double mhz, const GtRecord &record)
{
    ReportLines lines = report;
    if (const std::optional<SunSizeCorrection> correction = addRecordLines(lines, mhz, record))
        lines.push_back("G/T с поправкой = " + twoDecimals(gtDb + 10 * std::log10(correction->k)) + "  db/k");
    return lines;
}

std::optional<SunSizeCorrection> addRecordLines(ReportLines &lines, double mhz, const GtRecord &record)
{
    lines[0] = "Измерение: дата и время " + reportTime(record.time) + " UTC";
    std::optional<SkyPosition> sun;
    if (const std::optional<GeoPosition> where = locatorCentre(record.locator)) {
        sun = sunPosition(*where, record.time);
        lines[1] = "EL= " + fixedDecimals(sun->elevation, 1) + "  AZ= " + fixedDecimals(sun->azimuth, 1);
        lines.push_back("Станция: " + record.locator);
    }
    if (!record.fluxSource.empty())
        lines.push_back("Поток: " + record.fluxSource);
    if (sun && sun->elevation < 0)
        lines.push_back("Солнце под горизонтом");
    else if (sun && sun->elevation < kLowSunDegrees)
        lines.push_back("Солнце ниже 10°: шум земли и атмосферы искажают результат");
    if (!record.dishMm)
        return std::nullopt;
    const SunSizeCorrection correction = sunSizeCorrection(mhz, *record.dishMm, record.sunSizeDeg);
    lines.push_back("ШДН " + twoDecimals(correction.beamwidth) + " гр, K = " + fixedDecimals(correction.k, 3));
    if (correction.resolved)
        lines.push_back(
            "ビームが太陽より狭く、太陽が分解されています: 補正 K は太陽面の明るさの分布によって変わります");
    return correction;
}
