// zorvan-calc fit: the true paraboloid of measured points, its surface error and its cost.
#include "cli/command.h"

#include "calc/dishfit.h"
#include "calc/textfile.h"
#include "runtime/exceptions.h"

#include <filesystem>

namespace {

// Builds the command that reads a file of measured points, fits a paraboloid to them and reports
// the result, with a drawing if asked. Each stage feeds the next: diameter, file text, point
// table, fit. The first one that fails ends the run.
struct FitState
{
    std::string points;
    std::string diameter;
    std::string out;
};

} // namespace

Command fitCommand()
{
    Command command;
    command.name = "fit";
    command.synopses = {"--points ファイル.csv [--diameter MM] [--out ファイル.png|ファイル.svg]"};
    command.summary = "測った点（x_mm,depth_mm か x_mm,y_mm,z_mm）に放物面を当てはめ、焦点距離、面の誤差と"
                      "各バンドでの利得の損失を書きます";
    command.englishSummary
        = "Fits a paraboloid to measured points (x_mm,depth_mm or x_mm,y_mm,z_mm): the focal length, the surface's error and the loss of gain at each band";
    const auto state = commandState<FitState>(command);
    command.options = {
        {"points", "測った点の CSV（見出し x_mm,depth_mm か x_mm,y_mm,z_mm、どの順でも）",
         "a CSV of the measured points (header x_mm,depth_mm or x_mm,y_mm,z_mm, in any order)", &state->points, false,
         true},
        {"diameter", "リムの直径 mm（省略すると点から）", "the rim's diameter, mm (from the points when left out)",
         &state->diameter},
        {"out", "図を書き出すファイル", "the file to draw the fit into", &state->out},
    };
    command.calculate = [state](CommandRun &run) -> Outcome<ReportLines> {
        double diameter = 0;
        if (std::optional<CheckMessage> problem = readFitDiameter(state->diameter, diameter))
            return *problem;
        FileText file = readTextFile(state->points, kMaxPointsFileSize);
        // A file that cannot be read is thrown as an Exception, whereas contents that fail a check
        // come back as a message below.
        if (file.failure)
            throw Exception(*file.failure);
        // Just the last part of the path is handed on with the text: for data/may/points.csv that
        // is points.csv.
        const Outcome<PointTable> read
            = readPointsCsv(file.text, std::filesystem::path(state->points).filename().string());
        if (const auto *message = std::get_if<CheckMessage>(&read))
            return *message;
        const PointTable &table = std::get<PointTable>(read);
        const Outcome<DishFit> fitted = fitDish(table.kind, table.points, diameter);
        if (const auto *message = std::get_if<CheckMessage>(&fitted))
            return *message;
        const DishFit &fit = std::get<DishFit>(fitted);
        // The outputs are asked for inside this branch, so a fit without --out needs no drawing
        // module. The drawing comes before the report is returned, so an Exception from writing it
        // means no report lines come back.
        if (run.isGiven("out"))
            run.outputs().drawings.writeDishFit(fit, state->out);
        return dishFitLines(fit, table.points);
    };
    command.usageProblem = [state](const std::set<std::string> &given) {
        if (!given.count("points"))
            return std::string("--points で測った点のファイルを指定してください");
        // The output name is checked when --out was given; an absent one must not be judged as an
        // empty name.
        return given.count("out") ? outProblem(state->out, DrawingFormat::Png, DrawingFormat::Svg) : std::string();
    };
    return command;
}
