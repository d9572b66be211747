// What noise (a recording) and listen (a live receiver) share: the options that ask the noise
// meter a question of the readings, and the report they print with its readings' file.
#pragma once

#include "cli/command.h"
#include "physics/noisepower.h"

#include <optional>
#include <set>
#include <string>
#include <vector>

struct NoiseReportState
{
    std::string interval, cold, sun, steps, drift, format = "report", locator, aimAz, sunSize, readingsOut;
};

// --interval, --cold and --sun, --steps, --drift with --locator, --aim-az and --sun-size,
// --format and --readings-out, in that order.
std::vector<Option> noiseReportOptions(NoiseReportState &state);

// The CSV of the readings, or the report of the question asked (with the recording's start,
// UTC, where known), the readings found written where asked. A recording cut short is reported
// whatever it holds: where the question finds nothing in it, its summary, and why.
Outcome<ReportLines> noiseReport(CommandRun &run, const NoiseReportState &state, const NoiseRecording &recording,
                                 const std::optional<std::string> &start);

// What is wrong with the options given; `startKnown` where the recording's start is (listen's
// is its own, noise's only with --start).
std::string noiseReportUsageProblem(const std::set<std::string> &given, const NoiseReportState &state, bool startKnown);
