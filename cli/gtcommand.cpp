// zorvan-calc gt: G/T from sun noise, from AF voltages or from a figure in dB.
#include "cli/command.h"

#include "calc/sunnoise.h"

namespace {

struct State
{
    SunNoiseVoltsFields volts;
    std::string sunDb = SunNoiseDecibelsFields().sunDb;
};

} // namespace

Command gtCommand()
{
    Command command;
    command.name = "gt";
    command.synopses = {"[--flux 値] [--freq 値] [--sun 値] [--cold 値]", "--sun-db 値 [--flux 値] [--freq 値]"};
    command.summary = "太陽雑音から G/T を求めます（AF電圧から、または --sun-db でデシベルから）";
    command.conflicts = {{"sun-db", "sun"}, {"sun-db", "cold"}};
    const auto state = commandState<State>(command);
    // One solar flux and frequency for both ways of entering the measurement.
    command.options = {
        {"flux", "ソーラーフラックス（整数）", &state->volts.solarFlux},
        {"freq", "周波数 MHz", &state->volts.mhz},
        {"sun", "太陽に向けたときのAF電圧 V", &state->volts.sun},
        {"cold", "コールドスカイのAF電圧 V", &state->volts.cold},
        {"sun-db", "太陽雑音 dB", &state->sunDb},
    };
    command.calculate = [state](CommandRun &run) {
        if (!run.isGiven("sun-db"))
            return measureGtFromVolts(state->volts, run.math);
        return measureGtFromDecibels({state->volts, state->sunDb}, run.math);
    };
    return command;
}
