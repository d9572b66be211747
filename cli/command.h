// One subcommand of zorvan-calc: its options, its checks and what it prints. Each lives in a
// file of its own; commandline.cpp reads the options, runs one and turns the outcome into
// output and an exit status.
#pragma once

#include "calc/design.h"
#include "cli/commandoutputs.h"
#include "calc/outcome.h"
#include "runtime/drawingformat.h"
#include "runtime/exceptions.h"
#include "runtime/mathlibrary.h"

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

struct Option
{
    std::string name;
    std::string meaning;   // Japanese, for --help and the Japanese manual page
    std::string english;   // for the English manual page
    std::string *field;    // into the command's own state
    bool flag = false;     // given alone, with no value
    bool required = false; // no start text: the command needs it given (in one of its forms)
};

// What a command learns of its run besides its option values.
struct CommandRun
{
    const MathLibrary &math;
    const std::set<std::string> &given;  // the options given on the command line
    const CommandOutputsSource &outputs; // for the commands that draw, download or keep the log
    std::string lineEnd = "\n";          // a command may choose CR LF for its lines
    bool data = false;                   // CSV, whose cells go out as they are, even to a terminal
    std::vector<std::string> notes;      // for standard error after the outcome, each a line of its own
    std::optional<Exception> failure;    // what failed after the report was made: the report is
                                         // printed all the same, then this, with exit status 1
    bool interrupted = false;            // stopped by Ctrl+C: the report, then exit status 130
    // A line of the report printed at once, for a command that reports as it goes (tracking).
    std::function<void(const std::string &line)> printNow;
    // A line of progress on standard error at once, for a command that runs for minutes.
    std::function<void(const std::string &line)> printProgress = {};

    bool isGiven(const std::string &option) const { return given.count(option) != 0; }
    // The option's value where it was given; nothing where it was left out.
    std::optional<std::string> ifGiven(const std::string &option, const std::string &value) const
    {
        return isGiven(option) ? std::optional(value) : std::nullopt;
    }
};

struct Command
{
    std::string name;
    std::vector<std::string> synopses; // the option lists after the command's name
    std::string summary;               // Japanese
    std::string englishSummary;
    std::vector<Option> options;
    std::vector<std::pair<std::string, std::string>> conflicts; // options that exclude each other
    // The report, or the message of a failed check; conversion errors, faults and I/O
    // failures are thrown as Exception.
    std::function<Outcome<ReportLines>(CommandRun &)> calculate;
    // What is wrong with the options given (by name in `given`), beyond unknown ones; empty
    // when nothing is.
    std::function<std::string(const std::set<std::string> &given)> usageProblem
        = [](const std::set<std::string> &) { return std::string(); };
    std::shared_ptr<void> state; // what the options' fields belong to
};

// A command's state, made once and kept alive by the command.
template <typename State> std::shared_ptr<State> commandState(Command &command)
{
    auto state = std::make_shared<State>();
    command.state = state;
    return state;
}

// What is wrong with the --out file of a drawing of one of the two formats; empty when
// nothing is.
std::string outProblem(const std::string &out, DrawingFormat first, DrawingFormat second);

// Runs the design for its checks and hands its rib to a builder's output.
Outcome<ReportLines> withDesign(const DesignFields &fields, const MathLibrary &math,
                                const std::function<Outcome<ReportLines>(const RibDesign &)> &output);

// A check's message as the outcome of a command that prints nothing on success.
template <typename Result> Outcome<ReportLines> nothingToPrint(const Outcome<Result> &outcome)
{
    if (const auto *message = std::get_if<CheckMessage>(&outcome))
        return *message;
    return ReportLines{};
}

Command designCommand();
Command templateCommand();
Command profileCommand();
Command fluxCommand();
Command existingCommand();
Command pointCommand();
Command gtCommand();
Command logCommand();
Command fitCommand();
Command feedCommand();
Command budgetCommand();
Command yFactorCommand();
Command moonCommand();
Command offsetCommand();
Command noiseCommand();
Command listenCommand();
Command measureCommand();
