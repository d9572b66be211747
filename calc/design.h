// The design of a new reflector: checks the five fields, computes, and builds the report.
#pragma once

#include "calc/outcome.h"
#include "calc/ribprofile.h"
#include "runtime/checkedarithmetic.h"
#include "runtime/mathlibrary.h"

#include <string>

struct DesignFields
{
    std::string freq = "1296";
    std::string diameter = "3000";
    std::string efficiency = "55";
    std::string fd = "0.5";
    std::string step = "50.0";
};

// Keeps the inputs and intermediate values of the last run; a member is written as soon as
// its value is known, so a run that stops early leaves the earlier ones updated.
class DesignCalculation
{
public:
    // The report, or the message of the first failed check. Conversion errors and
    // floating-point faults are thrown to the caller.
    Outcome<ReportLines> run(const DesignFields &fields, const MathLibrary &math);

    // The rib of the last run, for the builder's outputs; meaningful after a run that succeeded.
    RibDesign ribDesign() const { return {diameter, fd, step, ribLength}; }

    Double freq;
    Double diameter;
    Double efficiency;
    Double fd;
    Double step;
    Double lambda;
    Double radiusInLambda;
    Double gainRatio;
    Double gainDbi;
    Double focus;
    Double ribLength;

private:
    ReportLines MakeRibTable() const;
    void CalcRibLength(const MathLibrary &math);
};
