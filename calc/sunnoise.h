// G/T of a receiving station by the sun-noise method, from AF voltages or from a dB figure.
#pragma once

#include "calc/outcome.h"
#include "runtime/checkedarithmetic.h"
#include "runtime/mathlibrary.h"

#include <cstdint>
#include <optional>
#include <string>

// The solar flux and the frequency, which both ways of measuring share.
struct SunNoiseFields
{
    std::string solarFlux = "130";
    std::string mhz = "1296";
};

struct SunNoiseVoltsFields : SunNoiseFields
{
    std::string sun = "1.61";
    std::string cold = "1.0";
};

struct SunNoiseDecibelsFields : SunNoiseFields
{
    std::string sunDb = "4.14";
};

// The G/T page's frequency text in MHz, checked as the page checks it: the message of the
// failed check, or nothing.
std::optional<CheckMessage> readGtFrequency(const std::string &text, Double &mhz);
// The solar flux as the page reads it: a whole number, not 0; the message otherwise.
std::optional<CheckMessage> readSolarFlux(const std::string &text, std::int32_t &flux);

// For a flux text that is a number but no whole one ("124.8"), the hint that the solar flux
// is a whole number of solar flux units, with the nearest; nothing for any other text.
std::optional<std::string> solarFluxHint(const std::string &text);

// G/T as a plain ratio per kelvin, from the solar flux in solar flux units, the wavelength
// in metres and the Y factor.
Double CalcGT(std::int32_t solarFlux, Double lambda, Double y);

// The first three lines of either page's report: the time and the sun's place left as forms,
// and the frequency as typed.
ReportLines gtReportHead(const std::string &mhzText);

// A measurement's report and the figures it rests on.
struct GtMeasurement
{
    ReportLines report;
    double gtDb = 0; // G/T in dB/K, -inf where the ratio has no logarithm
    double mhz = 0;
    double sunNoiseDb = 0;
    double y = 0; // the Y factor, a power ratio
    std::int32_t flux = 0;
};

// The measurement, or the message of the first failed check. Each conversion answers with its
// field's own message; a fault in the computation is thrown to the caller.
Outcome<GtMeasurement> gtFromVolts(const SunNoiseVoltsFields &fields, const MathLibrary &math);
Outcome<GtMeasurement> gtFromDecibels(const SunNoiseDecibelsFields &fields, const MathLibrary &math);
// The same for a sun noise the program measured: computed with the number, `sunDb` its text.
Outcome<GtMeasurement> gtFromDecibels(const SunNoiseDecibelsFields &fields, double measuredDb, const MathLibrary &math);

// The same measurements' reports alone.
Outcome<ReportLines> measureGtFromVolts(const SunNoiseVoltsFields &fields, const MathLibrary &math);
Outcome<ReportLines> measureGtFromDecibels(const SunNoiseDecibelsFields &fields, const MathLibrary &math);
