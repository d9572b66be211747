// zorvan-calc noise: a recording of the receiver's audio read as a noise meter reads it.
#include "cli/command.h"

#include "calc/noisemeter.h"
#include "cli/noisereport.h"

#include <algorithm>

namespace {

// Builds the command that measures noise power in a recorded sound file. The struct holds the
// option texts; both lambdas capture the handle to it by copy, so they read the same strings the
// options point at. A run checks the interval and band first, then reads the file, then hands the
// readings to the report it shares with the live command, and a CheckMessage from either of the
// first two steps ends it there.
struct NoiseState
{
    std::string file, band, start;
    NoiseReportState report;
};

} // namespace

Command noiseCommand()
{
    Command command;
    command.name = "noise";
    command.synopses = {"--file 音.wav [--interval 秒] [--band LO-HI] [--cold T0-T1 --sun T0-T1 | --steps | --drift "
                        "[--locator LOC --start 時刻 [--aim-az 度] [--sun-size 度]]] [--format report|csv] "
                        "[--readings-out 読み取り.csv]"};
    command.summary
        = "受信機の音の録音（WAV、FLAC など）から雑音の電力を区間ごとに求め、冷たい空と太陽の区間か見つけた段差から"
          "太陽雑音を、太陽が止めたビームを通り過ぎる山からビーム幅と方位のずれを求めます";
    command.englishSummary
        = "Noise power per interval from a recording of the receiver's audio (WAV, FLAC, ...); the sun noise from cold-sky and sun stretches or from the steps it finds; the beamwidth and the azimuth error from the peak of the sun drifting through a still beam";
    // --cold and --sun are not a conflict, since they work as a pair. --sun is listed against
    // --steps and --drift as well, so each wrong pairing counts as a conflict by itself.
    command.conflicts = {{"cold", "steps"}, {"cold", "drift"}, {"steps", "drift"}, {"sun", "steps"}, {"sun", "drift"}};
    const auto s = commandState<NoiseState>(command);
    std::vector<Option> report = noiseReportOptions(s->report);
    // The recording's start beside the station that the drift's figures need.
    const auto locator
        = std::find_if(report.begin(), report.end(), [](const Option &o) { return o.name == "locator"; });
    // The shared list must hold an option named locator: without it find_if gives end(), and there
    // is no place after that to insert at.
    report.insert(locator + 1,
                  {"start", "録音の始まりの時刻 UTC（2025-02-16T10:00:00Z。読み取りの時刻と、山からビーム幅に）",
                   "the recording's start, UTC (2025-02-16T10:00:00Z; for the readings' times and the beamwidth from "
                   "the peak)",
                   &s->start});
    command.options = {
        {"file", "録音のファイル（libsndfile が読めるもの。モノラルか左のチャンネル）",
         "the recording (what libsndfile reads; mono, or its left channel)", &s->file, false, true},
        report.front(),
        {"band", "音の帯域 Hz（300-2700 のように。省略すると全帯域）",
         "the audio band, Hz (as 300-2700; the whole band when left out)", &s->band},
    };
    // begin() + 1 skips the shared list's first option, already placed by front() between --file
    // and --band. The list must therefore go on starting with --interval, or another option would
    // take its place in the help.
    command.options.insert(command.options.end(), report.begin() + 1, report.end());
    command.calculate = [s](CommandRun &run) -> Outcome<ReportLines> {
        // ifGiven passes a left-out option on as no value, not as an empty text.
        const Outcome<NoiseSettings> settings
            = readNoiseSettings(run.ifGiven("interval", s->report.interval), run.ifGiven("band", s->band));
        if (const auto *message = std::get_if<CheckMessage>(&settings))
            return *message;
        const NoiseSettings &how = std::get<NoiseSettings>(settings);
        const Outcome<NoiseRecording> read = run.outputs().sound.readNoiseFile(s->file, how.intervalS, how.band);
        if (const auto *message = std::get_if<CheckMessage>(&read))
            return *message;
        return noiseReport(run, s->report, std::get<NoiseRecording>(read), run.ifGiven("start", s->start));
    };
    command.usageProblem = [s](const std::set<std::string> &given) {
        if (!given.count("file"))
            return std::string("--file で録音のファイルを指定してください");
        // For a recording the start is known only when --start is given, and the shared check
        // words its messages by that.
        return noiseReportUsageProblem(given, s->report, given.count("start") != 0);
    };
    return command;
}
