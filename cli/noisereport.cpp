// The noise meter's question built from the options, its answer printed, its readings written.
#include "cli/noisereport.h"

#include "calc/noisemeter.h"
#include "calc/seriescsv.h"
#include "runtime/filetarget.h"

// Offers the options shared by the noise commands, checks how they are combined, and turns a set
// of readings into a CSV table or a printed answer. The options write into the caller's state,
// which must live as long as they do. The usage check is meant to run before the report, which
// picks its question from --cold alone and counts on --sun having come with it. Callers also rely
// on the list's order: the recording command takes the first entry as the interval and looks for
// the locator by name.
std::vector<Option> noiseReportOptions(NoiseReportState &s)
{
    return {
        {"interval", "平均する区間 秒（0.1〜10、省略すると 0.5）",
         "the interval averaged, s (0.1 to 10; 0.5 when left out)", &s.interval},
        {"cold", "冷たい空の区間 秒（10-40 のように）", "the cold-sky stretch, s (as 10-40)", &s.cold},
        {"sun", "太陽の区間 秒", "the sun stretch, s", &s.sun},
        {"steps", "冷たい空と太陽の段差を見つけます", "finds the steps between cold sky and sun", &s.steps, true},
        {"drift", "太陽が通り過ぎる山にガウス曲線を当てはめます",
         "fits a Gaussian to the peak of the sun drifting through", &s.drift, true},
        {"locator", "局のロケーター（山からビーム幅と方位のずれを）",
         "the station's locator (for the beamwidth and the azimuth error from the peak)", &s.locator},
        {"aim-az", "アンテナの方位 度（省略すると太陽が子午線を通る方位）",
         "the antenna's azimuth, degrees (the sun's azimuth on the meridian when left out)", &s.aimAz},
        {"sun-size", "太陽の直径 度（山の幅から円板を除いてビーム幅に、省略すると 0.5）",
         "the sun's diameter, degrees (taken out of the drift's width for the beamwidth; 0.5 when left out)",
         &s.sunSize},
        {"format", "report（報告）か csv（time_s,power_db の表）", "report, or csv (a table of time_s,power_db)",
         &s.format},
        {"readings-out", "見つけた読み取りを gt --readings が読む CSV に書きます",
         "writes the readings found to a CSV that gt --readings reads", &s.readingsOut},
    };
}

Outcome<ReportLines> noiseReport(CommandRun &run, const NoiseReportState &s, const NoiseRecording &recording,
                                 const std::optional<std::string> &start)
{
    // The table leaves before any question is built, so none of the question's options has a say
    // in it. A cut recording is told of in the notes, which keeps the table itself to readings.
    if (s.format == "csv") {
        if (std::optional<std::string> note = truncationNote(recording))
            run.notes.push_back(*note);
        run.lineEnd = "\r\n"; // as CSV has it
        run.data = true;
        return noiseCsvLines(recording.readings);
    }
    NoiseQuestion question;
    // One mode is picked by the first option found: --cold 10-40 --sun 60-90 gives Marked, --drift
    // alone gives Drift, and none of the three gives Summary.
    question.mode = run.isGiven("cold")    ? NoiseMode::Marked
                    : run.isGiven("steps") ? NoiseMode::Steps
                    : run.isGiven("drift") ? NoiseMode::Drift
                                           : NoiseMode::Summary;
    question.cold = s.cold;
    question.sun = s.sun;
    // These go on as optional values, so the answer can tell a left-out option from an empty text.
    question.locator = run.ifGiven("locator", s.locator);
    question.start = start;
    question.aimAzimuth = run.ifGiven("aim-az", s.aimAz);
    question.sunSize = run.ifGiven("sun-size", s.sunSize);
    Outcome<NoiseAnswer> answered = answerNoise(recording, question);
    if (const auto *message = std::get_if<CheckMessage>(&answered)) {
        // Only a recording that was stopped and holds at least one reading gets a second try. One
        // that ran to its end, or holds nothing, returns the message as the result.
        if (!recording.stopped || recording.readings.empty())
            return *message;
        // What was read before the stream ended is shown, and why the question found nothing.
        run.notes.push_back(message->text);
        question.mode = NoiseMode::Summary;
        // message points into answered, so its text has to be copied to the notes before this
        // assignment replaces what it points at.
        answered = answerNoise(recording, question);
        if (const auto *summaryMessage = std::get_if<CheckMessage>(&answered))
            return *summaryMessage;
    }
    const NoiseAnswer &answer = std::get<NoiseAnswer>(answered);
    run.notes.insert(run.notes.end(), answer.notes.begin(), answer.notes.end());
    // The file takes the readings of the answer that is printed, which after a second try is the
    // summary's.
    if (run.isGiven("readings-out")) {
        std::string csv;
        for (const std::string &line : sunNoiseCsvLines(answer.seriesReadings))
            csv.append(line).append("\r\n");
        // The report is printed all the same where the file cannot be written.
        if (std::optional<std::string> failure = writeWholeFile(s.readingsOut, csv))
            run.failure = Exception(*failure);
    }
    return answer.lines;
}

std::string noiseReportUsageProblem(const std::set<std::string> &given, const NoiseReportState &s, bool startKnown)
{
    // given is a set, so each count is 0 or 1, and unequal counts mean one of the pair came
    // without the other.
    if (given.count("cold") != given.count("sun"))
        return "--cold と --sun は一緒に使います";
    if (s.format != "report" && s.format != "csv")
        return "--format は report か csv です";
    // --sun needs no mention here, as the check above lets it through only together with --cold.
    if (given.count("start") && !given.count("cold") && !given.count("steps") && !given.count("drift"))
        return "--start は --cold と --sun、--steps か --drift と一緒に使います";
    // This runs before the locator checks, so --aim-az alone is first told that it needs --drift.
    for (const char *driftPart : {"locator", "aim-az", "sun-size"}) {
        if (given.count(driftPart) && !given.count("drift"))
            return "--" + std::string(driftPart) + " は --drift と一緒に使います";
    }
    // The beamwidth and the pointing error come from the peak's time: the start is needed.
    if (given.count("locator") && !startKnown)
        return "--locator は --start と一緒に使います";
    for (const char *placePart : {"aim-az", "sun-size"}) {
        // Where the start is not known the message names --start too, because adding only
        // --locator would be refused by the check above on the next try.
        if (given.count(placePart) && !given.count("locator"))
            return "--" + std::string(placePart)
                   + (startKnown ? " は --locator と一緒に使います" : " は --locator と --start と一緒に使います");
    }
    // The CSV is the readings alone.
    if (s.format == "csv") {
        // --sun, --locator, --aim-az and --sun-size are missing from this list because the checks
        // above let them through only with --cold or --drift, which are refused here.
        for (const char *reportPart : {"cold", "steps", "drift", "start", "readings-out"})
            if (given.count(reportPart))
                return "--" + std::string(reportPart) + " は --format csv とは使えません（CSV は読み取りだけです）";
    }
    if (given.count("readings-out") && !given.count("cold") && !given.count("steps"))
        return "--readings-out は --cold と --sun か --steps と一緒に使います";
    // An empty string means that nothing is wrong.
    return {};
}
