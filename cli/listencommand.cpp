// zorvan-calc listen: a live receiver read as the noise meter reads a recording, an SDR over
// rtl_tcp, its readings answered as noise answers a file's.
#include "cli/command.h"

#include "calc/fieldnumber.h"
#include "calc/noisemeter.h"
#include "calc/utctime.h"
#include "cli/interruptcatch.h"
#include "cli/noisereport.h"
#include "station/rtltcpfields.h"

#include <cstdio>

namespace {

struct ListenState
{
    std::string rtlTcp, freq, lo, rate, gain, span, offset, seconds;
    NoiseReportState report;
};

// "Поток 2.400 MS/s, полоса 2400 kHz": what the readings measure.
std::string streamLine(double rateHz, double bandwidthHz)
{
    char line[96];
    std::snprintf(line, sizeof line, "Поток %.3f MS/s, полоса %.0f kHz", rateHz / 1e6, bandwidthHz / 1e3);
    return line;
}

} // namespace

Command listenCommand()
{
    Command command;
    command.name = "listen";
    command.synopses = {"--rtl-tcp HOST[:PORT] --freq MHz [--lo MHz] [--rate HZ] [--gain DB] [--span HZ [--offset HZ]] "
                        "[--interval 秒] --seconds 秒 [--cold T0-T1 --sun T0-T1 | --steps | --drift [--locator LOC "
                        "[--aim-az 度] [--sun-size 度]]] [--format report|csv] [--readings-out 読み取り.csv]"};
    command.summary = "SDR の IQ を rtl_tcp から聞いて雑音の電力を区間ごとに求め、録音と同じように太陽雑音、"
                      "段差やビーム幅を求めます";
    command.englishSummary = "listens to an SDR's IQ over rtl_tcp, its noise power per interval, and answers as noise "
                             "does for a recording: the sun noise, the steps, the beamwidth";
    command.conflicts = {{"cold", "steps"}, {"cold", "drift"}, {"steps", "drift"}, {"sun", "steps"}, {"sun", "drift"}};
    const auto s = commandState<ListenState>(command);
    command.options = {
        {"rtl-tcp", "rtl_tcp のサーバー HOST か HOST:PORT（省略するとポートは 1234）",
         "the rtl_tcp server, HOST or HOST:PORT (port 1234 when left out)", &s->rtlTcp, false, true},
        {"freq", "空の周波数 MHz（物理の計算に使う値）", "the sky frequency, MHz (what the physics uses)", &s->freq,
         false, true},
        {"lo", "コンバーターの局部発振器 MHz（LNB の 9750 など。省略すると 0）",
         "the converter's local oscillator, MHz (an LNB's 9750, say; 0 when left out)", &s->lo},
        {"rate", "サンプルレート Hz（省略すると 2400000）", "the sample rate, Hz (2400000 when left out)", &s->rate},
        {"gain", "チューナーの利得 dB（省略するとチューナーの自動）",
         "the tuner's gain, dB (the tuner's own automatic gain when left out)", &s->gain},
        {"span", "電力を測るスペクトルの幅 Hz（省略するとストリーム全体）",
         "the width of the spectrum measured, Hz (the whole stream when left out)", &s->span},
        {"offset", "その中心の同調周波数からのずれ Hz（省略すると 0）",
         "its middle's offset from the tuned frequency, Hz (0 when left out)", &s->offset},
        {"seconds", "聞く秒数（ストリームの時間）", "how long to listen, s (of the stream's time)", &s->seconds, false,
         true},
    };
    const std::vector<Option> report = noiseReportOptions(s->report);
    command.options.insert(command.options.end(), report.begin(), report.end());
    command.calculate = [s](CommandRun &run) -> Outcome<ReportLines> {
        const Outcome<NoiseSettings> how = readNoiseSettings(run.ifGiven("interval", s->report.interval), std::nullopt);
        if (const auto *message = std::get_if<CheckMessage>(&how))
            return *message;
        double seconds = 0;
        if (std::optional<CheckMessage> problem = readNumberIn(
                s->seconds, 0, 86400, false, "聞く秒数は 0 より大きく 86400 までの数を入れてください", seconds))
            return *problem;
        const Outcome<RtlTcpSettings> read
            = readRtlTcpFields({s->rtlTcp, s->freq, s->lo, s->rate, s->gain, s->span, s->offset},
                               std::get<NoiseSettings>(how).intervalS, seconds);
        if (const auto *message = std::get_if<CheckMessage>(&read))
            return *message;
        const RtlTcpSettings &settings = std::get<RtlTcpSettings>(read);
        const std::string start = isoTimeWithSeconds(utcNowToTheSecond());
        RtlTcpListening heard;
        {
            const InterruptCatch catching;
            heard = run.outputs().receivers.listenRtlTcp(settings, [] { return InterruptCatch::caught(); }, {});
        }
        run.interrupted = heard.recording.stopped && heard.failure.empty();
        if (heard.recording.readings.empty() && !heard.failure.empty())
            throw Exception(heard.failure);
        if (!heard.failure.empty())
            run.failure = Exception(heard.failure);
        if (heard.behind)
            run.notes.push_back(rtlTcpName(settings.address)
                                + " のストリームに追いつけませんでした（受信のバッファーがいっぱいになりました）: "
                                  "サーバーが標本を捨てたかもしれません");
        Outcome<ReportLines> lines = noiseReport(run, s->report, heard.recording, start);
        if (auto *report = std::get_if<ReportLines>(&lines); report && s->report.format == "report")
            report->insert(report->begin(), streamLine(settings.rateHz, heard.recording.bandwidthHz));
        return lines;
    };
    command.usageProblem = [s](const std::set<std::string> &given) {
        for (const char *needed : {"rtl-tcp", "freq", "seconds"})
            if (!given.count(needed))
                return "--" + std::string(needed) + " を入れてください";
        if (given.count("offset") && !given.count("span"))
            return std::string("--offset は --span と一緒に使います");
        return noiseReportUsageProblem(given, s->report, true);
    };
    return command;
}
