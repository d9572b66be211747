// zorvan-calc offset: an offset dish from its rim's width and height and its depth.
#include "cli/command.h"

#include "calc/offset.h"

namespace {

// Works out an offset dish from three rim measurements, with optional parts for the gain, a table
// of depths and the aim at a satellite. The option texts gather in the struct, the usage check
// looks at which options came together, and the calculation then reads the numbers and returns
// either the report lines or the table. The check has to come first, since the calculation passes
// the three measurements on without asking whether they were given.
struct OffsetState
{
    // format starts as report, so that leaving --format out passes the usage check and gives the
    // report.
    std::string width, height, depth, freq, efficiency, step, format = "report", locator, satLon;
};

} // namespace

Command offsetCommand()
{
    Command command;
    command.name = "offset";
    command.synopses
        = {"--width MM --height MM --depth MM [--freq MHz [--efficiency %]] [--step MM [--format report|csv]] "
           "[--locator LOC [--sat-lon 度]]"};
    command.summary = "オフセットパラボラの縁の幅と高さと深さから、親の放物面の焦点、一次放射器までの距離と向き、"
                      "等価な f/D、利得、長い軸に沿った深さ、静止衛星（既定は 26.0° E）への向きを求めます";
    command.englishSummary
        = "From an offset dish's rim width, height and depth: the parent paraboloid's focus, the distance to the feed and its aim, the equivalent f/D, the gain, the depth along the long axis and the aim at a geostationary satellite (26.0° E unless given)";
    const auto s = commandState<OffsetState>(command);
    command.options = {
        {"width", "縁の幅（短い軸、横） mm（10 から 100000）",
         "the rim's width (the short axis, across), mm (10 to 100000)", &s->width, false, true},
        {"height", "縁の高さ（長い軸、上から下） mm（10 から 100000）",
         "the rim's height (the long axis, top to bottom), mm (10 to 100000)", &s->height, false, true},
        {"depth", "長い軸に沿わせたまっすぐな定規から面までの一番深いところ mm（高さの 1/1000 から高さまで）",
         "the deepest point of the surface below a straight edge along the long axis, mm (a thousandth of the height "
         "up to the height)",
         &s->depth, false, true},
        {"freq", "周波数 MHz（利得とビーム幅に）", "frequency, MHz (for the gain and the beamwidth)", &s->freq},
        {"efficiency", "開口効率 %（省略すると 55）", "aperture efficiency, % (55 when left out)", &s->efficiency},
        {"step", "長い軸に沿った深さの表のステップ mm", "the step of the table of depths along the long axis, mm",
         &s->step},
        {"format", "report（報告）か csv（深さの表）", "report, or csv (the table of depths)", &s->format},
        {"locator", "局のメイデンヘッド・ロケーター（衛星への向きに）",
         "the station's Maidenhead locator (for the aim at the satellite)", &s->locator},
        {"sat-lon", "静止衛星の経度 度 東経（省略すると 26.0）",
         "the geostationary satellite's longitude, degrees east (26.0 when left out)", &s->satLon},
    };
    command.calculate = [s](CommandRun &run) -> Outcome<ReportLines> {
        // The values are matched to OffsetFields by position and are all texts, so two swapped
        // ones, such as width and height, would still compile. The first three go as they stand;
        // the others carry whether they were given.
        const OffsetFields fields{s->width,
                                  s->height,
                                  s->depth,
                                  run.ifGiven("freq", s->freq),
                                  run.ifGiven("efficiency", s->efficiency),
                                  run.ifGiven("step", s->step),
                                  run.ifGiven("locator", s->locator),
                                  run.ifGiven("sat-lon", s->satLon)};
        // The report lines and the depth profile come from this one call, so a bad value in any
        // field, even one the table does not show, refuses the CSV as well.
        const Outcome<OffsetResult> outcome = calculateOffset(fields);
        if (const auto *message = std::get_if<CheckMessage>(&outcome))
            return *message;
        const OffsetResult &result = std::get<OffsetResult>(outcome);
        if (s->format == "csv") {
            run.lineEnd = "\r\n"; // as CSV has it
            run.data = true;
            return offsetProfileCsvLines(result.profile);
        }
        return result.lines;
    };
    command.usageProblem = [s](const std::set<std::string> &given) {
        // The first one missing is named, in the order width, height, depth. Only its presence is
        // checked here; what the text says is left to the calculation.
        for (const char *needed : {"width", "height", "depth"}) {
            if (!given.count(needed))
                return "--" + std::string(needed) + " を入れてください";
        }
        if (s->format != "report" && s->format != "csv")
            return std::string("--format は report か csv です");
        // The CSV is the table of depths alone, and the table's rows come from --step: --format
        // csv without it would have no rows to ask for.
        if (given.count("format") && s->format == "csv" && !given.count("step"))
            return std::string("--format csv には --step が要ります");
        // The efficiency serves the gain, which needs a frequency.
        if (given.count("efficiency") && !given.count("freq"))
            return std::string("--efficiency は --freq と一緒に使います");
        // The satellite's longitude serves the aim, which needs the station's place.
        if (given.count("sat-lon") && !given.count("locator"))
            return std::string("--sat-lon は --locator と一緒に使います");
        return std::string();
    };
    return command;
}
