// The station's dish and receiver as the budget and moon commands take them: the options'
// values, and the budget's fields of those given.
#pragma once

#include "calc/budget.h"
#include "cli/command.h"

#include <string>

struct ReceiverOptions
{
    std::string diameter, gain, efficiency, tsys, nf, loss, tsky, tground;
};

inline void readReceiver(const CommandRun &run, const ReceiverOptions &options, BudgetFields &fields)
{
    fields.diameterMm = run.ifGiven("diameter", options.diameter);
    fields.gainDbi = run.ifGiven("gain", options.gain);
    fields.efficiency = run.ifGiven("efficiency", options.efficiency);
    fields.systemK = run.ifGiven("tsys", options.tsys);
    fields.noiseFigureDb = run.ifGiven("nf", options.nf);
    fields.lossDb = run.ifGiven("loss", options.loss);
    fields.skyK = run.ifGiven("tsky", options.tsky);
    fields.groundK = run.ifGiven("tground", options.tground);
}
