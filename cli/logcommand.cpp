// zorvan-calc log: the measurement log, newest first, as a table or as CSV.
#include "cli/command.h"

#include "calc/band.h"

namespace {

// Prints saved measurements through the program's log output. The band text becomes an optional
// Band, which stays empty when --band is left out, so that no frequency is singled out; the format
// then picks the table's lines or the CSV.
struct LogState
{
    std::string band;
    std::string format = "table";
};

} // namespace

Command logCommand()
{
    Command command;
    command.name = "log";
    command.synopses = {"[--band MHz] [--format table|csv]"};
    command.summary = "測定記録（保存した G/T の測定）を新しい順に書きます";
    command.englishSummary = "The measurement log (the saved G/T measurements), newest first";
    const auto state = commandState<LogState>(command);
    command.options = {
        {"band", "この周波数 MHz（±5 %）の記録だけ", "only the records of this frequency, MHz (within 5 %)",
         &state->band},
        {"format", "table（表）か csv", "table, or csv", &state->format},
    };
    command.calculate = [state](CommandRun &run) -> Outcome<ReportLines> {
        std::optional<Band> band;
        if (run.isGiven("band")) {
            band.emplace();
            if (std::optional<CheckMessage> problem = readBand(state->band, *band))
                return *problem;
        }
        if (state->format == "table")
            return run.outputs().log.logTable(band);
        // The CSV comes as one finished text and is passed on as a single line, so the line end is
        // emptied to add nothing to it.
        run.lineEnd = "";
        run.data = true;
        return ReportLines{run.outputs().log.logCsv(band)};
    };
    command.usageProblem = [state](const std::set<std::string> &) {
        // Only these two exact words pass, which lets calculate take whatever is not table as csv.
        return state->format == "table" || state->format == "csv" ? std::string() : "--format は table か csv です";
    };
    return command;
}
