// zorvan-calc noise: a recording of the receiver's audio read as a noise meter reads it.
#include "cli/command.h"

#include "calc/noisemeter.h"
#include "calc/seriescsv.h"
#include "runtime/filetarget.h"

namespace {

struct NoiseState
{
    std::string file, interval, band, cold, sun, steps, drift, format = "report", locator, start, aimAz, sunSize,
                                                               readingsOut;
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
    command.conflicts = {{"cold", "steps"}, {"cold", "drift"}, {"steps", "drift"}, {"sun", "steps"}, {"sun", "drift"}};
    const auto s = commandState<NoiseState>(command);
    command.options = {
        {"file", "録音のファイル（libsndfile が読めるもの。モノラルか左のチャンネル）",
         "the recording (what libsndfile reads; mono, or its left channel)", &s->file, false, true},
        {"interval", "平均する区間 秒（0.1〜10、省略すると 0.5）",
         "the interval averaged, s (0.1 to 10; 0.5 when left out)", &s->interval},
        {"band", "音の帯域 Hz（300-2700 のように。省略すると全帯域）",
         "the audio band, Hz (as 300-2700; the whole band when left out)", &s->band},
        {"cold", "冷たい空の区間 秒（10-40 のように）", "the cold-sky stretch, s (as 10-40)", &s->cold},
        {"sun", "太陽の区間 秒", "the sun stretch, s", &s->sun},
        {"steps", "冷たい空と太陽の段差を見つけます", "finds the steps between cold sky and sun", &s->steps, true},
        {"drift", "太陽が通り過ぎる山にガウス曲線を当てはめます",
         "fits a Gaussian to the peak of the sun drifting through", &s->drift, true},
        {"locator", "局のロケーター（山からビーム幅と方位のずれを）",
         "the station's locator (for the beamwidth and the azimuth error from the peak)", &s->locator},
        {"start", "録音の始まりの時刻 UTC（2025-02-16T10:00:00Z。読み取りの時刻と、山からビーム幅に）",
         "the recording's start, UTC (2025-02-16T10:00:00Z; for the readings' times and the beamwidth from the peak)",
         &s->start},
        {"aim-az", "アンテナの方位 度（省略すると太陽が子午線を通る方位）",
         "the antenna's azimuth, degrees (the sun's azimuth on the meridian when left out)", &s->aimAz},
        {"sun-size", "太陽の直径 度（山の幅から円板を除いてビーム幅に、省略すると 0.5）",
         "the sun's diameter, degrees (taken out of the drift's width for the beamwidth; 0.5 when left out)",
         &s->sunSize},
        {"format", "report（報告）か csv（time_s,power_db の表）", "report, or csv (a table of time_s,power_db)",
         &s->format},
        {"readings-out", "見つけた読み取りを gt --readings が読む CSV に書きます",
         "writes the readings found to a CSV that gt --readings reads", &s->readingsOut},
    };
    command.calculate = [s](CommandRun &run) -> Outcome<ReportLines> {
        const Outcome<NoiseSettings> settings
            = readNoiseSettings(run.ifGiven("interval", s->interval), run.ifGiven("band", s->band));
        if (const auto *message = std::get_if<CheckMessage>(&settings))
            return *message;
        const NoiseSettings &how = std::get<NoiseSettings>(settings);
        const Outcome<NoiseRecording> read = run.outputs().sound.readNoiseFile(s->file, how.intervalS, how.band);
        if (const auto *message = std::get_if<CheckMessage>(&read))
            return *message;
        const NoiseRecording &recording = std::get<NoiseRecording>(read);
        if (s->format == "csv") {
            if (std::optional<std::string> note = truncationNote(recording))
                run.notes.push_back(*note);
            run.lineEnd = "\r\n"; // as CSV has it
            run.data = true;
            return noiseCsvLines(recording.readings);
        }
        NoiseQuestion question;
        question.mode = run.isGiven("cold")    ? NoiseMode::Marked
                        : run.isGiven("steps") ? NoiseMode::Steps
                        : run.isGiven("drift") ? NoiseMode::Drift
                                               : NoiseMode::Summary;
        question.cold = s->cold;
        question.sun = s->sun;
        question.locator = run.ifGiven("locator", s->locator);
        question.start = run.ifGiven("start", s->start);
        question.aimAzimuth = run.ifGiven("aim-az", s->aimAz);
        question.sunSize = run.ifGiven("sun-size", s->sunSize);
        const Outcome<NoiseAnswer> answered = answerNoise(recording, question);
        if (const auto *message = std::get_if<CheckMessage>(&answered))
            return *message;
        const NoiseAnswer &answer = std::get<NoiseAnswer>(answered);
        run.notes.insert(run.notes.end(), answer.notes.begin(), answer.notes.end());
        if (run.isGiven("readings-out")) {
            std::string csv;
            for (const std::string &line : sunNoiseCsvLines(answer.seriesReadings))
                csv.append(line).append("\r\n");
            // The report is printed all the same where the file cannot be written.
            if (std::optional<std::string> failure = writeWholeFile(s->readingsOut, csv))
                run.failure = Exception(*failure);
        }
        return answer.lines;
    };
    command.usageProblem = [s](const std::set<std::string> &given) {
        if (!given.count("file"))
            return std::string("--file で録音のファイルを指定してください");
        if (given.count("cold") != given.count("sun"))
            return std::string("--cold と --sun は一緒に使います");
        if (s->format != "report" && s->format != "csv")
            return std::string("--format は report か csv です");
        if (given.count("start") && !given.count("cold") && !given.count("steps") && !given.count("drift"))
            return std::string("--start は --cold と --sun、--steps か --drift と一緒に使います");
        for (const char *driftPart : {"locator", "aim-az", "sun-size"}) {
            if (given.count(driftPart) && !given.count("drift"))
                return "--" + std::string(driftPart) + " は --drift と一緒に使います";
        }
        // The beamwidth and the pointing error come from the peak's time: the start is needed.
        if (given.count("locator") && !given.count("start"))
            return std::string("--locator は --start と一緒に使います");
        for (const char *placePart : {"aim-az", "sun-size"}) {
            if (given.count(placePart) && !given.count("locator"))
                return "--" + std::string(placePart) + " は --locator と --start と一緒に使います";
        }
        // The CSV is the readings alone.
        if (s->format == "csv") {
            for (const char *reportPart : {"cold", "steps", "drift", "start", "readings-out"})
                if (given.count(reportPart))
                    return "--" + std::string(reportPart) + " は --format csv とは使えません（CSV は読み取りだけです）";
        }
        if (given.count("readings-out") && !given.count("cold") && !given.count("steps"))
            return std::string("--readings-out は --cold と --sun か --steps と一緒に使います");
        return std::string();
    };
    return command;
}
