// zorvan-calc design: the design report, or its rib table as CSV.
#include "cli/command.h"

#include "calc/plausibility.h"
#include "calc/ribcsv.h"

namespace {

// Builds the design command around one state object: the options point at its texts, and both
// lambdas read it. The calculation either runs the full design report or turns the rib table into
// CSV lines, depending on the format text. It treats whatever is not "report" as CSV, so it relies
// on the usage check to have refused other words.
struct DesignState
{
    DesignFields fields;
    std::string format = "report";
};

} // namespace

Command designCommand()
{
    Command command;
    command.name = "design";
    command.synopses = {"[--freq 値] [--diameter 値] [--efficiency 値] [--fd 値] [--step 値] [--format report|csv]"};
    command.summary
        = "新しいパラボラを設計し、焦点距離、放射角、エッジ損失、利得、ビーム幅、リブの座標表と長さを書きます";
    command.englishSummary
        = "Designs a new dish: focal length, feed angle, edge loss, gain, beamwidth, the rib table and the rib's length";
    const auto state = commandState<DesignState>(command);
    command.options = {
        {"freq", "周波数 MHz", "frequency, MHz", &state->fields.freq},
        {"diameter", "直径 mm", "diameter, mm", &state->fields.diameter},
        {"efficiency", "開口効率 %", "aperture efficiency, %", &state->fields.efficiency},
        {"fd", "f/D比", "the f/D ratio", &state->fields.fd},
        {"step", "リブ座標表のステップ mm", "the step of the rib table, mm", &state->fields.step},
        {"format", "report（報告）か csv（リブ座標表）", "report, or csv for the rib table", &state->format},
    };
    command.calculate = [state](CommandRun &run) {
        // An implausible design adds a note and nothing more; the calculation still runs, and a
        // message from it can come back beside the note.
        if (std::optional<std::string> warning = implausibleDesign(state->fields))
            run.notes.push_back(*warning);
        if (state->format == "report") {
            DesignCalculation design;
            return design.run(state->fields, run.math);
        }
        // Both settings are made before the design is worked out, so they hold even when
        // withDesign returns a message instead of lines.
        run.lineEnd = "\r\n"; // as CSV has it
        run.data = true;
        return withDesign(state->fields, run.math,
                          [](const RibDesign &design) { return Outcome<ReportLines>(ribTableCsvLines(design)); });
    };
    command.usageProblem = [state](const std::set<std::string> &) {
        return state->format == "report" || state->format == "csv" ? std::string() : "--format は report か csv です";
    };
    return command;
}
