// zorvan-calc profile: the picture of the dish's profile as PNG or SVG.
#include "cli/command.h"

#include "calc/dishprofile.h"

namespace {

// Draws a dish's cross-section into a PNG or SVG file. The design fields are read into a design,
// its diameter and f/D give the profile, and the drawing output writes the picture, so a good run
// prints no lines. The usage check on the file's name must come first, as the writer takes any
// name that is not PNG to be SVG.
struct ProfileState
{
    DesignFields fields;
    std::string out;
};

} // namespace

Command profileCommand()
{
    Command command;
    command.name = "profile";
    command.synopses = {"[--diameter 値] [--fd 値] --out ファイル.png|ファイル.svg"};
    command.summary = "パラボラの断面図（焦点、開口角、焦点距離、深さ、直径）を書きます";
    command.englishSummary = "Draws the dish's profile (focus, aperture angle, focal length, depth, diameter)";
    const auto state = commandState<ProfileState>(command);
    command.options = {
        {"diameter", "直径 mm", "diameter, mm", &state->fields.diameter},
        {"fd", "f/D比", "the f/D ratio", &state->fields.fd},
        {"out", "書き出すファイル", "the file to write", &state->out, false, true},
    };
    command.calculate = [state](CommandRun &run) {
        const MathLibrary &math = run.math;
        return withDesign(state->fields, math, [&state, &math, &run](const RibDesign &design) {
            const Outcome<DishProfile> profile = dishProfile(design.diameter.value(), design.fd.value(), math);
            // The file is written only where the profile came out; otherwise the refusal inside
            // profile goes back through nothingToPrint.
            if (const auto *drawing = std::get_if<DishProfile>(&profile))
                run.outputs().drawings.writeProfile(*drawing, state->out);
            return nothingToPrint(profile);
        });
    };
    command.usageProblem = [state](const std::set<std::string> &) {
        return outProblem(state->out, DrawingFormat::Png, DrawingFormat::Svg);
    };
    return command;
}
