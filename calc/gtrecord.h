// The G/T report as a record of its own measurement: when, from where, the sun's place, the
// flux's source and the correction for the sun's size against the beam.
#pragma once

#include "calc/maidenhead.h"
#include "calc/outcome.h"
#include "calc/sunnoise.h"
#include "calc/utctime.h"
#include "physics/sunposition.h"

#include <optional>
#include <string>

// Where the flux figure came from, as the flux window showed it.
struct FluxSource
{
    std::string observatory;
    std::string utc;  // "0500"
    std::string date; // "2025 Feb 16"
    double flux = 0;
    std::string span; // "610–1415"
    bool estimate = false;
    std::optional<double> spread; // the observatories' spread at the hour, relative, where known
};

// A flux as the flux table, its lines and the record say it: one decimal, "125.8".
std::string fluxFigure(double flux);

// "Learmonth 0500 UTC 2025 Feb 16, 125.8 (610–1415 MHz)", with " оценка" after an estimate and
// ", разброс 3.1 %" where the spread is known.
std::string fluxSourceText(const FluxSource &source);

// The radio sun's diameter in degrees unless the station gives another.
constexpr double kRadioSunDegrees = 0.5;

// The station's receiver, as the station dialog keeps it beside the dish: with the dish it
// tells what sun noise the station should read.
struct StationReceiver
{
    double noiseFigureDb = 0;
    double lossDb = 0;        // before the preamplifier
    double efficiency = 0.55; // of the dish's aperture
};

struct GtRecord
{
    UtcTime time;
    std::string locator; // empty when the station has none
    std::optional<double> dishMm;
    double sunSizeDeg = kRadioSunDegrees;
    std::string fluxSource; // as fluxSourceText writes it, for the "Поток:" line; empty when unknown
    std::optional<StationReceiver> receiver;
    std::optional<SkyPosition> coldSky; // where the cold-sky reading was taken, where known
};

// The station's locator and dish diameter as texts are checked; the message, or nothing.
// An empty text is no locator or no dish; `locator` is given back as it is written.
std::optional<CheckMessage> readLocator(const std::string &text, std::string &locator);
std::optional<CheckMessage> readDishDiameter(const std::string &text, std::optional<double> &mm);
std::optional<CheckMessage> readRecordTime(const std::string &text, UtcTime &time);
// The sun's diameter in degrees; an empty text keeps the radio sun's 0.5°.
std::optional<CheckMessage> readSunSize(const std::string &text, double &degrees);
// The cold sky's azimuth and elevation in degrees: both or neither.
std::optional<CheckMessage> readColdSky(const std::string &azimuth, const std::string &elevation,
                                        std::optional<SkyPosition> &coldSky);
// The receiver's noise figure and cable loss in dB, and the dish's efficiency in %; an empty
// noise figure is no receiver, an empty loss none, an empty efficiency the start value's 55 %.
std::optional<CheckMessage> readReceiver(const std::string &noiseFigureDb, const std::string &lossDb,
                                         const std::string &efficiencyPercent,
                                         std::optional<StationReceiver> &receiver);

// The sun's size against the beam: the half-power beamwidth 70·λ/D in degrees and the
// correction for a uniformly bright disk of Ws degrees in a Gaussian beam,
// K = x/(1 − e^(−x)) with x = ln 2·(Ws/HPBW)².
struct SunSizeCorrection
{
    double beamwidth = 0;
    double k = 1;
    bool resolved = false; // the beam is narrower than the sun, and K rests on the disk's brightness
};
SunSizeCorrection sunSizeCorrection(double mhz, double dishMm, double sunDegrees = kRadioSunDegrees);

// The sun noise the station should read with its dish and receiver, by the station budget's
// model at the measurement's flux; nothing where the record has no dish or no receiver.
std::optional<double> predictedSunNoiseDb(double mhz, double fluxSfu, const GtRecord &record);
// "Прогноз шума Солнца 4.91 db, разница -0.40 db": the measured less the predicted, where the
// measured has a logarithm.
std::string predictionLine(double predictedDb, double measuredDb);

// The measurement's report with its first two lines filled (the time; the sun's place with a
// locator) and the record's further lines after the last: station, flux source, a low sun, the
// galaxy behind the sun and the cold sky, the correction, the corrected G/T and the sun noise
// predicted.
ReportLines recordedGtReport(const GtMeasurement &measured, const GtRecord &record);

// The same without the corrected G/T, which a caller with more to say of it writes itself;
// gives the correction where the dish is known.
std::optional<SunSizeCorrection> addRecordLines(ReportLines &lines, double mhz, const GtRecord &record);
