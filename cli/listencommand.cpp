// zorvan-calc listen: a live receiver read as the noise meter reads a recording, an SDR over
// rtl_tcp or the receiver's audio on the sound card, its readings answered as noise answers a
// file's.
#include "cli/command.h"

#include "calc/fieldnumber.h"
#include "calc/noisemeter.h"
#include "calc/utctime.h"
#include "cli/interruptcatch.h"
#include "cli/noisereport.h"
#include "station/rtltcpfields.h"

#include <cstdio>

namespace {

// Builds the command that measures noise from a live source. The option table points at the text
// fields of one shared state, usageProblem checks which options go together, and calculate turns
// the texts into settings before anything is opened. It then listens to one of two sources, the
// sound card or an rtl_tcp server, with Ctrl+C caught only for that time. Both branches end in
// noiseReport, given the recording and the time listening began.
struct ListenState
{
    // Kept as typed and read into numbers only in calculate. The text in audio is not read there:
    // whether --audio was given is asked through run.isGiven.
    std::string rtlTcp, freq, lo, rate, gain, span, offset, audio, device, band, seconds;
    NoiseReportState report;
};

// "Поток 2.400 MS/s, полоса 2400 kHz": what the readings measure.
std::string streamLine(double rateHz, double bandwidthHz)
{
    // The fixed words take 35 bytes, since each Cyrillic letter is two in UTF-8, which leaves 60
    // for the two numbers. snprintf cuts a longer line instead of writing past the array.
    char line[96];
    std::snprintf(line, sizeof line, "Поток %.3f MS/s, полоса %.0f kHz", rateHz / 1e6, bandwidthHz / 1e3);
    return line;
}

} // namespace

Command listenCommand()
{
    Command command;
    command.name = "listen";
    command.synopses
        = {"(--rtl-tcp HOST[:PORT] --freq MHz [--lo MHz] [--rate HZ] [--gain DB] [--span HZ [--offset HZ]] | "
           "--audio [--device 名前] [--band LO-HI]) [--interval 秒] --seconds 秒 [--cold T0-T1 --sun T0-T1 "
           "| --steps | --drift [--locator LOC [--aim-az 度] [--sun-size 度]]] [--format report|csv] "
           "[--readings-out 読み取り.csv]"};
    command.summary
        = "SDR の IQ を rtl_tcp から、または受信機の音をサウンドカードから聞いて雑音の電力を区間ごとに求め、"
          "録音と同じように太陽雑音、段差やビーム幅を求めます";
    command.englishSummary = "listens to an SDR's IQ over rtl_tcp, or to the receiver's audio on the sound card, its "
                             "noise power per interval, and answers as noise does for a recording: the sun noise, the "
                             "steps, the beamwidth";
    // The windows (--cold with --sun), --steps and --drift are three ways to answer, so each pair
    // across them is listed; cold and sun are not paired, as they are used together.
    command.conflicts = {{"cold", "steps"}, {"cold", "drift"}, {"steps", "drift"},
                         {"sun", "steps"},  {"sun", "drift"},  {"rtl-tcp", "audio"}};
    // The options keep addresses of this state's fields and both lambdas hold a copy of s, so the
    // state has to outlive this function.
    const auto s = commandState<ListenState>(command);
    command.options = {
        {"rtl-tcp", "rtl_tcp のサーバー HOST か HOST:PORT（省略するとポートは 1234）",
         "the rtl_tcp server, HOST or HOST:PORT (port 1234 when left out)", &s->rtlTcp, false, true},
        {"freq", "空の周波数 MHz（物理の計算に使う値）", "the sky frequency, MHz (what the physics uses)", &s->freq},
        {"lo", "コンバーターの局部発振器 MHz（LNB の 9750 など。省略すると 0）",
         "the converter's local oscillator, MHz (an LNB's 9750, say; 0 when left out)", &s->lo},
        {"rate", "サンプルレート Hz（省略すると 2400000）", "the sample rate, Hz (2400000 when left out)", &s->rate},
        {"gain", "チューナーの利得 dB（省略するとチューナーの自動）",
         "the tuner's gain, dB (the tuner's own automatic gain when left out)", &s->gain},
        {"span", "電力を測るスペクトルの幅 Hz（省略するとストリーム全体）",
         "the width of the spectrum measured, Hz (the whole stream when left out)", &s->span},
        {"offset", "その中心の同調周波数からのずれ Hz（省略すると 0）",
         "its middle's offset from the tuned frequency, Hz (0 when left out)", &s->offset},
        {"audio", "サウンドカードの受信機の音を聞きます（Qt Multimedia）",
         "listens to the receiver's audio on the sound card (Qt Multimedia)", &s->audio, true},
        {"device", "サウンドカードの入力の名前（省略すると既定の入力）",
         "the sound input's name (the default input when left out)", &s->device},
        {"band", "音の帯域 Hz（300-2700 のように。省略すると全帯域）",
         "the audio band, Hz (as 300-2700; the whole band when left out)", &s->band},
        {"seconds", "聞く秒数（ストリームの時間）", "how long to listen, s (of the stream's time)", &s->seconds, false,
         true},
    };
    // These bring --interval and the other options of the report, bound to s->report. They have to
    // be added after the assignment above, which replaces the whole list.
    const std::vector<Option> report = noiseReportOptions(s->report);
    command.options.insert(command.options.end(), report.begin(), report.end());
    command.calculate = [s](CommandRun &run) -> Outcome<ReportLines> {
        const Outcome<NoiseSettings> read
            = readNoiseSettings(run.ifGiven("interval", s->report.interval), run.ifGiven("band", s->band));
        if (const auto *message = std::get_if<CheckMessage>(&read))
            return *message;
        const NoiseSettings &how = std::get<NoiseSettings>(read);
        double seconds = 0;
        // Zero is refused and 86400, a whole day, is the most taken. This is checked before a
        // receiver is opened, so a mistyped length costs no listening.
        if (std::optional<CheckMessage> problem = readNumberIn(
                s->seconds, 0, 86400, false, "聞く秒数は 0 より大きく 86400 までの数を入れてください", seconds))
            return *problem;
        // Taken before listening begins, because the report needs the time of the recording's
        // start and not of its end.
        const std::string start = isoTimeWithSeconds(utcNowToTheSecond());
        if (run.isGiven("audio")) {
            NoiseRecording recording;
            {
                // The inner block sets how long Ctrl+C is caught: the constructor clears the flag,
                // and the destructor puts the former handling back before the report is made. The
                // recording is declared outside the block so that it outlives it.
                const InterruptCatch catching;
                // The lambda is how the listener learns of Ctrl+C. The last argument would take
                // blocks of readings as they arrive; it is empty here, as the report works from
                // the whole recording returned.
                recording
                    = run.outputs().sound.listenSoundCard(run.ifGiven("device", s->device), how.intervalS, how.band,
                                                          seconds, [] { return InterruptCatch::caught(); }, {});
            }
            run.interrupted = recording.stopped;
            return noiseReport(run, s->report, recording, start);
        }
        // The texts are matched by position, so their order has to stay that of the fields
        // readRtlTcpFields takes.
        const Outcome<RtlTcpSettings> tuned = readRtlTcpFields(
            {s->rtlTcp, s->freq, s->lo, s->rate, s->gain, s->span, s->offset}, how.intervalS, seconds);
        if (const auto *message = std::get_if<CheckMessage>(&tuned))
            return *message;
        const RtlTcpSettings &settings = std::get<RtlTcpSettings>(tuned);
        RtlTcpListening heard;
        {
            const InterruptCatch catching;
            heard = run.outputs().receivers.listenRtlTcp(settings, [] { return InterruptCatch::caught(); }, {});
        }
        // A failure outranks a stop: a run that has both is told as failed and not as interrupted.
        run.interrupted = heard.recording.stopped && heard.failure.empty();
        // With no readings there is nothing to report, so the failure ends the command. With even
        // one reading it is only kept in run.failure, and the report of what was heard still
        // follows.
        if (heard.recording.readings.empty() && !heard.failure.empty())
            throw Exception(heard.failure);
        if (!heard.failure.empty())
            run.failure = Exception(heard.failure);
        if (heard.behind)
            run.notes.push_back(rtlTcpName(settings.address)
                                + " のストリームに追いつけませんでした（1 秒分以上が読まれずにたまりました）: "
                                  "サーバーが標本を捨てたかもしれません");
        // The stream line goes in front only when noiseReport gave lines and the format is report,
        // so CSV output starts with its own first row. report points into lines, so the insertion
        // changes what is returned.
        Outcome<ReportLines> lines = noiseReport(run, s->report, heard.recording, start);
        if (auto *report = std::get_if<ReportLines>(&lines); report && s->report.format == "report")
            report->insert(report->begin(), streamLine(settings.rateHz, heard.recording.bandwidthHz));
        return lines;
    };
    // The first rule broken gives the message, so the source is asked for before anything that
    // depends on it.
    command.usageProblem = [s](const std::set<std::string> &given) {
        if (!given.count("rtl-tcp") && !given.count("audio"))
            return std::string("--rtl-tcp で SDR のサーバーか、--audio でサウンドカードを指定してください");
        if (!given.count("seconds"))
            return std::string("--seconds を入れてください");
        if (given.count("rtl-tcp") && !given.count("freq"))
            return std::string("--freq を入れてください");
        // For example, --audio with --lo 9750 stops here with a message that --lo goes with
        // --rtl-tcp.
        for (const char *sdrPart : {"freq", "lo", "rate", "gain", "span", "offset"})
            if (given.count(sdrPart) && !given.count("rtl-tcp"))
                return "--" + std::string(sdrPart) + " は --rtl-tcp と一緒に使います";
        for (const char *soundPart : {"device", "band"})
            if (given.count(soundPart) && !given.count("audio"))
                return "--" + std::string(soundPart) + " は --audio と一緒に使います";
        if (given.count("offset") && !given.count("span"))
            return std::string("--offset は --span と一緒に使います");
        return noiseReportUsageProblem(given, s->report, true);
    };
    return command;
}
