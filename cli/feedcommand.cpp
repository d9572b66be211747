// zorvan-calc feed: a cos^q feed's efficiencies at the f/D, the best f/D, and the total.
#include "cli/command.h"

#include "calc/feedefficiency.h"

// Builds the feed command, which describes the feed by either an exponent or a beamwidth and turns
// that into report lines. The options fill the fields, the conflict list keeps the two
// descriptions apart, and the usage check asks for one of them and for complete pairs of the
// optional figures. The calculation then has one source for the feed's pattern.
Command feedCommand()
{
    Command command;
    command.name = "feed";
    command.synopses = {"--fd 値 (--q 値 | --bw10 度) [--diameter MM --blockage MM] [--rms MM --freq MHz]"};
    command.summary = "cos^q の一次放射器の照射から、スピルオーバー、照射効率、開口効率、エッジテーパー、"
                      "最適な f/D と総合の開口効率を求めます";
    command.englishSummary
        = "From how a cos^q feed lights the dish: spillover, illumination and aperture efficiency, the edge taper, the best f/D and the total aperture efficiency";
    command.conflicts = {{"q", "bw10"}};
    const auto fields = commandState<FeedFields>(command);
    command.options = {
        {"fd", "f/D比（0.25 より大きく 20 まで）", "the f/D ratio (above 0.25, up to 20)", &fields->fd, false, true},
        {"q", "cos^q の q", "the q of cos^q", &fields->q},
        {"bw10", "一次放射器の -10 dB ビーム幅（度）", "the feed's -10 dB beamwidth, degrees", &fields->bw10},
        {"diameter", "パラボラの直径 mm", "the dish's diameter, mm", &fields->diameter},
        {"blockage", "一次放射器や支柱の遮蔽の直径 mm", "the diameter of the blockage by the feed and its struts, mm",
         &fields->blockage},
        {"rms", "面の誤差 (RMS) mm", "the surface's error (RMS), mm", &fields->rms},
        {"freq", "周波数 MHz", "frequency, MHz", &fields->mhz},
    };
    command.calculate = [fields](CommandRun &run) -> Outcome<ReportLines> {
        // The choice follows which option was given, not which text is filled in, so it must be
        // set before calculateFeed reads the fields.
        fields->byBeamwidth = run.isGiven("bw10");
        const Outcome<FeedResult> result = calculateFeed(*fields);
        if (const auto *message = std::get_if<CheckMessage>(&result))
            return *message;
        return std::get<FeedResult>(result).lines;
    };
    command.usageProblem = [](const std::set<std::string> &given) {
        if (!given.count("q") && !given.count("bw10"))
            return std::string("--q か --bw10 で一次放射器を指定してください");
        // In a set, count is 0 or 1, so the two differ exactly when one option of the pair is
        // missing: --blockage alone gives 1 and 0 and is refused, while both or neither pass.
        if (given.count("blockage") != given.count("diameter"))
            return std::string("--blockage と --diameter は一緒に指定してください");
        if (given.count("rms") != given.count("freq"))
            return std::string("--rms と --freq は一緒に指定してください");
        return std::string();
    };
    return command;
}
