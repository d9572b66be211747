// zorvan-calc existing: f/D, focus, angle and edge loss of a measured dish.
#include "cli/command.h"

#include "calc/existingdish.h"
#include "calc/plausibility.h"

// Builds the command that works back from a measured diameter and depth to the dish's shape. The
// options fill the fields that the calculation reads, and a failed check returns its message at
// once.
Command existingCommand()
{
    Command command;
    command.name = "existing";
    command.synopses = {"[--diameter 値] [--depth 値]"};
    command.summary = "測った直径と深さから f/D、焦点距離、放射角、エッジ損失を求めます";
    command.englishSummary = "f/D, focal length, feed angle and edge loss from a measured diameter and depth";
    const auto fields = commandState<ExistingDishFields>(command);
    command.options = {
        {"diameter", "リムの直径 mm", "the rim's diameter, mm", &fields->diameter},
        {"depth", "リム面から頂点までの深さ mm", "the depth from the rim's plane to the vertex, mm", &fields->depth},
    };
    command.calculate = [fields](CommandRun &run) -> Outcome<ReportLines> {
        const Outcome<ExistingDishResult> outcome = calculateExistingDish(*fields, run.math);
        if (const auto *message = std::get_if<CheckMessage>(&outcome))
            return *message;
        // Judged after the calculation has accepted the fields, so a refused input gives its
        // message without a plausibility note beside it.
        if (std::optional<std::string> warning = implausibleExistingDish(*fields))
            run.notes.push_back(*warning);
        return existingDishLines(std::get<ExistingDishResult>(outcome));
    };
    return command;
}
