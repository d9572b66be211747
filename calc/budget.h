// The station budget's calculation and the receiver's hot/cold measurement: the fields read and
// checked, the model, the report lines both faces show.
#pragma once

#include "calc/outcome.h"
#include "physics/stationbudget.h"

#include <optional>
#include <string>

// Each field as typed; nothing where it was not given.
struct BudgetFields
{
    std::string mhz;
    std::optional<std::string> diameterMm;
    std::optional<std::string> efficiency; // %, 55 where not given
    std::optional<std::string> gainDbi;
    std::optional<std::string> systemK;
    std::optional<std::string> noiseFigureDb;
    std::optional<std::string> lossDb;
    std::optional<std::string> skyK;
    std::optional<std::string> groundK;
    std::optional<std::string> fd; // with q or the −10 dB beamwidth, the feed that sets the ground's share
    std::optional<std::string> q;
    std::optional<std::string> bw10;
    std::string fluxSfu;
    std::optional<std::string> measuredDb;
    std::optional<double> measuredFigure; // where the program measured it: the figure behind measuredDb
    std::optional<std::string> groundYDb;
    std::optional<std::string> bandwidthHz;
    std::optional<std::string> integrationS;
    std::optional<std::string> fluxErrorPercent; // 5 where not given
    double sunDiameterDeg = 0.5;
};

struct BudgetResult
{
    BudgetInputs inputs;
    Budget budget;
    ReportLines lines;
};

// The dish and the receiver of the fields (frequency, gain or diameter and efficiency, T_sys or
// its parts, the feed), or the message of the first that fails; the flux and what was measured
// are left unread.
Outcome<BudgetInputs> readBudgetStation(const BudgetFields &fields);

// The budget, or the one message of the first field that fails; nothing is computed from half
// the inputs.
Outcome<BudgetResult> calculateBudget(const BudgetFields &fields);

struct YFactorFields
{
    std::optional<std::string> hotK;
    std::optional<std::string> enrDb;
    std::optional<std::string> coldK; // 290 where not given
    std::string yDb;
};

// "Tпр %.1f K" and "Кш %.2f db", or the message.
Outcome<ReportLines> calculateYFactor(const YFactorFields &fields);
