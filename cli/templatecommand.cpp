// zorvan-calc template: the full-size rib template as PDF pages or one SVG sheet.
#include "cli/command.h"

#include "calc/ribtemplate.h"

namespace {

// The options in templateCommand hold the addresses of these members and both lambdas read them,
// so they must stay in place for as long as the command is used.
struct TemplateState
{
    DesignFields fields;
    // Stands when --paper is not given, so it has to be one of the two names usageProblem accepts.
    std::string paper = "a4";
    std::string out;
};

} // namespace

Command templateCommand()
{
    Command command;
    command.name = "template";
    command.synopses = {"[--diameter 値] [--fd 値] [--step 値] [--paper a4|letter] --out ファイル.pdf|ファイル.svg"};
    command.summary = "リブの原寸の型紙を書きます: PDF は用紙に分けて印刷用に、SVG は一枚でカット用に";
    command.englishSummary
        = "Draws the rib's full-size template: a PDF tiled over sheets for printing, an SVG on one sheet for cutting";
    const auto state = commandState<TemplateState>(command);
    command.options = {
        {"diameter", "直径 mm", "diameter, mm", &state->fields.diameter},
        {"fd", "f/D比", "the f/D ratio", &state->fields.fd},
        {"step", "目盛りのステップ mm", "the step of the marks, mm", &state->fields.step},
        {"paper", "PDF の用紙: a4 か letter", "the PDF's paper: a4 or letter", &state->paper},
        {"out", "書き出すファイル", "the file to write", &state->out, false, true},
    };
    command.calculate = [state](CommandRun &run) {
        return withDesign(state->fields, run.math, [&state, &run](const RibDesign &design) {
            const Outcome<RibTemplate> rib = ribTemplate(design);
            // Only a template that was made is written to the file; any other outcome skips the
            // drawing and goes straight to nothingToPrint.
            if (const auto *drawing = std::get_if<RibTemplate>(&rib))
                run.outputs().drawings.writeRibTemplate(*drawing, state->paper, state->out);
            return nothingToPrint(rib);
        });
    };
    // The paper name is compared exactly, so "A4" is refused, and it is checked before the file
    // name, for an SVG as well.
    command.usageProblem = [state](const std::set<std::string> &) {
        if (state->paper != "a4" && state->paper != "letter")
            return std::string("--paper は a4 か letter です");
        return outProblem(state->out, DrawingFormat::Pdf, DrawingFormat::Svg);
    };
    return command;
}
