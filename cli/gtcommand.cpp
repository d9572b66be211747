// zorvan-calc gt: G/T from sun noise, from AF voltages or from a figure in dB, with its record.
#include "cli/command.h"

#include "calc/gtrecord.h"
#include "calc/sunnoise.h"

namespace {

struct State
{
    SunNoiseVoltsFields volts;
    std::string sunDb = SunNoiseDecibelsFields().sunDb;
    std::string locator;
    std::string dish;
    std::string time;
};

} // namespace

Command gtCommand()
{
    Command command;
    command.name = "gt";
    command.synopses = {"[--flux 値] [--freq 値] [--sun 値] [--cold 値] [--locator LOC] [--dish MM] [--time 時刻]",
                        "--sun-db 値 [--flux 値] [--freq 値] [--locator LOC] [--dish MM] [--time 時刻]"};
    command.summary = "太陽雑音から G/T を求めます（AF電圧から、または --sun-db でデシベルから）。ロケーターがあれば"
                      "太陽の仰角と方位、直径があれば太陽の大きさの補正も書きます";
    command.conflicts = {{"sun-db", "sun"}, {"sun-db", "cold"}};
    const auto state = commandState<State>(command);
    // One solar flux and frequency for both ways of entering the measurement.
    command.options = {
        {"flux", "ソーラーフラックス（整数）", &state->volts.solarFlux},
        {"freq", "周波数 MHz", &state->volts.mhz},
        {"sun", "太陽に向けたときのAF電圧 V", &state->volts.sun},
        {"cold", "コールドスカイのAF電圧 V", &state->volts.cold},
        {"sun-db", "太陽雑音 dB", &state->sunDb},
        {"locator", "局のメイデンヘッド・ロケーター（JO65、KP20le など）", &state->locator},
        {"dish", "パラボラの直径 mm", &state->dish},
        {"time", "測定の時刻 UTC（2025-02-16T10:00Z、省略すると今）", &state->time},
    };
    command.calculate = [state](CommandRun &run) -> Outcome<ReportLines> {
        GtRecord record;
        record.time = utcNow();
        if (run.isGiven("time")) {
            if (std::optional<CheckMessage> problem = readRecordTime(state->time, record.time))
                return *problem;
        }
        if (std::optional<CheckMessage> problem = readLocator(state->locator, record.locator))
            return *problem;
        if (std::optional<CheckMessage> problem = readDishDiameter(state->dish, record.dishMm))
            return *problem;
        const Outcome<GtMeasurement> outcome = run.isGiven("sun-db")
                                                   ? gtFromDecibels({state->volts, state->sunDb}, run.math)
                                                   : gtFromVolts(state->volts, run.math);
        if (const auto *message = std::get_if<CheckMessage>(&outcome))
            return *message;
        const GtMeasurement &measured = std::get<GtMeasurement>(outcome);
        return recordedGtReport(measured.report, measured.gtDb, measured.mhz, record);
    };
    return command;
}
