// zorvan-calc measure: the G/T procedure run end to end through the rotator and a live receiver,
// its readings taken into the series as measured ones and reported as gt --readings reports them.
#include "cli/command.h"

#include "calc/fluxfeed.h"
#include "calc/fluxtable.h"
#include "calc/seriescsv.h"
#include "calc/sunnoise.h"
#include "calc/utctime.h"
#include "cli/fluxsource.h"
#include "cli/interruptcatch.h"
#include "runtime/filetarget.h"
#include "runtime/formatting.h"
#include "settings/rotatorsettings.h"
#include "settings/settingslocation.h"
#include "station/measurementfields.h"
#include "station/measurementrun.h"
#include "station/rotatorchoice.h"
#include "station/rtltcpfields.h"

#include <atomic>
#include <variant>
#include <thread>

namespace {

// Runs a whole G/T measurement and reports it. All option texts are checked first; then the run
// steers the rotator on a thread of its own while the calling thread reads the receiver and hands
// each block to the run through a shared feed. The two end each other: the finished run stops the
// receiver through an atomic flag, and a receiver that ends first closes the feed. Only after the
// thread is joined is the result reported, with the flux looked up for the run's middle unless one
// was given.
struct MeasureState
{
    // The defaults are texts too, so they pass through the same reading and checks as typed
    // values. The fields without one stay empty when their option is left out.
    std::string rotator, rtlTcp, lo, rate, gain, span, audio, device, freq, locator, dish, nf, loss, flux,
        cycles = "5", dwell = "10", settle = "2", coldOffset = "15", coldAz, coldEl, scan, scanDwell = "1", beamwidth,
        log, note, readingsOut;
};

// The rotator's calls wait at most this long, as the point command's do.
constexpr std::chrono::milliseconds kRotatorTimeout{2000};

// The flux as the series takes it: the text given, as the page reads it, or the figure offered
// for the run's middle from the settings' sources with its source.
struct RunFlux
{
    std::string text;
    // Empty when the flux came from --flux; the series is then given a null source.
    std::optional<FluxSource> source;
};

// The flux, or the message of why there is none.
std::variant<RunFlux, std::string> runFlux(CommandRun &run, const std::string &given, double mhz,
                                           const std::vector<CycleReading> &cycles)
{
    if (run.isGiven("flux"))
        return RunFlux{given, std::nullopt};
    // A source that cannot be read may throw. That is turned into a message here, so the caller
    // can still print the readings already taken.
    try {
        const Outcome<FluxFeed> read = readFluxSource(fluxSourceText(run, std::nullopt, std::nullopt));
        if (const auto *message = std::get_if<CheckMessage>(&read))
            return message->text;
        // Halfway between the first and the last cycle, in whole seconds: cycles at 1000 and 1421
        // give 1210. There must be at least one cycle, so the caller returns earlier when the run
        // gave no readings.
        const long long middle = (unixSeconds(cycles.front().at) + unixSeconds(cycles.back().at)) / 2;
        // The figure found is made into text, so from here on it takes the same path as one typed
        // with --flux.
        if (const std::optional<OfferedFlux> offered = offeredFlux(std::get<FluxFeed>(read).list, mhz, middle))
            return RunFlux{std::to_string(offered->flux), offered->source};
        return isoTime(utcFromUnixSeconds(middle)) + " の前後 24 時間に、" + fixedDecimals(mhz, 0)
               + " MHz の値のある観測所がありません";
    } catch (const Exception &error) {
        return error.message();
    }
}

// The scan's lines, then the series' report; what was read is printed whatever went wrong, and
// logged and written where asked.
Outcome<ReportLines> measurementReport(CommandRun &run, const MeasureState &s, const MeasurementSetup &setup,
                                       const MeasurementResult &result)
{
    run.interrupted = result.stopped;
    // A run that ended early says why in end. After Ctrl+C that is only a note; otherwise it makes
    // the command fail, though the report below is still made.
    if (!result.end.empty()) {
        if (result.stopped)
            run.notes.push_back(result.end);
        else
            run.failure = Exception(result.end);
    }
    const std::vector<SeriesReading> readings = measuredReadings(result);
    // A run can end during the scan, before any cycle is done. The scan's own lines are still
    // worth printing, and returning here also keeps runFlux from an empty list.
    if (readings.empty()) {
        run.notes.push_back("太陽雑音の読み取りがひとつもないので G/T は出しません");
        return scanLines(result);
    }
    // Written before the flux is looked up, so the file is there even if no flux can be had. A
    // failed write is kept in run.failure and the report goes on.
    if (run.isGiven("readings-out")) {
        std::string csv;
        for (const std::string &line : sunNoiseCsvLines(readings))
            csv.append(line).append("\r\n");
        if (std::optional<std::string> failure = writeWholeFile(s.readingsOut, csv))
            run.failure = Exception(*failure);
    }
    const std::variant<RunFlux, std::string> flux = runFlux(run, s.flux, setup.mhz, result.cycles);
    if (const auto *why = std::get_if<std::string>(&flux)) {
        // The readings stay: each as the series would take it.
        run.notes.push_back("ソーラーフラックスが得られないので G/T は出しません（" + *why
                            + "）。読み取りは gt --readings と --flux で計算できます");
        ReportLines lines = scanLines(result);
        for (const std::string &line : sunNoiseCsvLines(readings))
            lines.push_back(line);
        // An earlier failure, such as a run cut short or a file not written, is kept, since it
        // tells more than the lack of a flux. The reason for that lack is in the note either way.
        if (!run.failure)
            run.failure = Exception("ソーラーフラックスが得られません");
        return lines;
    }
    // The source is passed as a pointer into flux, which lives until this function returns.
    const RunFlux &taken = std::get<RunFlux>(flux);
    const Outcome<MeasuredSeries> measured
        = measuredSeries(setup, result, taken.text, s.freq, taken.source ? &*taken.source : nullptr, run.math);
    if (const auto *message = std::get_if<CheckMessage>(&measured))
        return *message;
    const MeasuredSeries &series = std::get<MeasuredSeries>(measured);
    if (run.isGiven("log")) {
        // The measurement cannot be had again, so trouble with the log must not cost the report:
        // the error is kept in run.failure and the lines are still returned.
        try {
            run.outputs().log.saveToLog(*series.series, readings, measurementNote(s.note, result));
        } catch (const Exception &error) {
            run.failure = error;
        }
    }
    return series.lines;
}

} // namespace

Command measureCommand()
{
    Command command;
    command.name = "measure";
    command.synopses
        = {"[--rotator HOST[:PORT]] (--rtl-tcp HOST[:PORT] [--lo MHz] [--rate HZ] [--gain DB] [--span HZ] | --audio "
           "[--device 名前]) --freq MHz --locator LOC [--dish MM [--nf DB [--loss DB]]] [--flux 値] [--cycles N] "
           "[--dwell 秒] [--settle 秒] [--cold-offset 度 | --cold-az 度 --cold-el 度] [--scan [--scan-dwell 秒] "
           "[--beamwidth 度]] [--log [--note メモ]] [--readings-out 読み取り.csv]"};
    command.summary
        = "ローテーターと受信機で G/T を測ります: 太陽を十字に走査してビーム幅と指向誤差を求め、太陽と冷たい"
          "空を繰り返し測って、一連の読み取りを gt --readings と同じように報告し、測定記録に保存します";
    command.englishSummary
        = "measures G/T through the rotator and the receiver: a cross scan of the sun for the beamwidth and the "
          "pointing error, then cycles between the sun and the cold sky, the series reported as gt --readings "
          "reports it, and kept in the log";
    // The cold sky is given either as an offset from the sun or as a fixed place. The default
    // offset of 15 does not count as given, so --cold-az with --cold-el is accepted.
    command.conflicts = {{"rtl-tcp", "audio"}, {"cold-offset", "cold-az"}, {"cold-offset", "cold-el"}};
    // The options point into this state and calculate holds a copy of s, so it has to outlive this
    // function.
    const auto s = commandState<MeasureState>(command);
    command.options = {
        {"rotator", "rotctld のアドレス HOST か HOST:PORT（省略すると設定の [ROTATOR]、なければ localhost:4533）",
         "rotctld's address, HOST or HOST:PORT (the settings' [ROTATOR] when left out, or localhost:4533)",
         &s->rotator},
        {"rtl-tcp", "rtl_tcp のサーバー HOST か HOST:PORT（省略するとポートは 1234）",
         "the rtl_tcp server, HOST or HOST:PORT (port 1234 when left out)", &s->rtlTcp},
        {"lo", "コンバーターの局部発振器 MHz（省略すると 0）",
         "the converter's local oscillator, MHz (0 when left out)", &s->lo},
        {"rate", "サンプルレート Hz（省略すると 2400000）", "the sample rate, Hz (2400000 when left out)", &s->rate},
        {"gain", "チューナーの利得 dB（省略するとチューナーの自動）",
         "the tuner's gain, dB (the tuner's own automatic gain when left out)", &s->gain},
        {"span", "電力を測るスペクトルの幅 Hz（省略するとストリーム全体）",
         "the width of the spectrum measured, Hz (the whole stream when left out)", &s->span},
        {"audio", "サウンドカードの受信機の音を聞きます", "listens to the receiver's audio on the sound card",
         &s->audio, true},
        {"device", "サウンドカードの入力の名前（省略すると既定の入力）",
         "the sound input's name (the default input when left out)", &s->device},
        {"freq", "空の周波数 MHz", "the sky frequency, MHz", &s->freq, false, true},
        {"locator", "局のメイデンヘッド・ロケーター", "the station's Maidenhead locator", &s->locator, false, true},
        {"dish", "パラボラの直径 mm（太陽の大きさの補正と走査の幅に）",
         "the dish's diameter, mm (for the sun-size correction and the scan's width)", &s->dish},
        {"nf", "受信機の雑音指数 dB（太陽雑音の予測に）",
         "the receiver's noise figure, dB (for the predicted sun noise)", &s->nf},
        {"loss", "前置増幅器までの給電線の損失 dB", "the feed line's loss before the preamplifier, dB", &s->loss},
        {"flux", "ソーラーフラックス（整数。省略すると測定の中ほどの時刻の値を設定のアドレスから）",
         "solar flux (a whole number; the figure at the run's middle from the configured address when left out)",
         &s->flux},
        {"cycles", "太陽と冷たい空を繰り返す回数（省略すると 5）",
         "how many times to step between the sun and the cold sky (5 when left out)", &s->cycles},
        {"dwell", "太陽と冷たい空それぞれで測る秒数（省略すると 10）",
         "how long to read on the sun and on the cold sky, s (10 when left out)", &s->dwell},
        {"settle", "向けてから測り始めるまでの秒数（省略すると 2）",
         "how long to let the rotator settle before reading, s (2 when left out)", &s->settle},
        {"cold-offset", "冷たい空の太陽からの方位のずれ 度（省略すると 15）",
         "the cold sky's azimuth from the sun's, degrees (15 when left out)", &s->coldOffset},
        {"cold-az", "冷たい空の方位 度（--cold-el とともに）", "the cold sky's azimuth, degrees (with --cold-el)",
         &s->coldAz},
        {"cold-el", "冷たい空の仰角 度", "the cold sky's elevation, degrees", &s->coldEl},
        {"scan", "初めに太陽を方位と仰角で走査して、ビーム幅と指向誤差を求めます",
         "scans the sun first in azimuth and in elevation, for the beamwidth and the pointing error", &s->scan, true},
        {"scan-dwell", "走査の点ごとに測る秒数（省略すると 1）",
         "how long to read at each point of the scan, s (1 when "
         "left out)",
         &s->scanDwell},
        {"beamwidth", "走査の幅を決めるビーム幅の見当 度（省略すると直径から）",
         "the beamwidth the scan's width is set by, degrees (from the diameter when left out)", &s->beamwidth},
        {"log", "測定を測定記録に保存します", "saves the measurement to the log", &s->log, true},
        {"note", "測定記録に添えるメモ", "a note to keep with the measurement in the log", &s->note},
        {"readings-out", "太陽雑音の読み取りを gt --readings が読む CSV に書きます",
         "writes the sun-noise readings to a CSV that gt --readings reads", &s->readingsOut},
    };
    command.calculate = [s](CommandRun &run) -> Outcome<ReportLines> {
        // A rotctld given sets the settings' rotator aside; else [ROTATOR] says which.
        RotatorSettings texts = readRotatorSettings(IniFile(settingsFilePath(kSettingsFileName)));
        if (run.isGiven("rotator"))
            texts = withRotctld(texts, s->rotator);
        const Outcome<RotatorChoice> chosen = readRotatorChoice(texts);
        if (const auto *problem = std::get_if<CheckMessage>(&chosen))
            return *problem;
        const RotatorChoice &choice = std::get<RotatorChoice>(chosen);
        // The texts go by position and have to stay in the order of the fields. The scan goes in
        // as a yes or no, taken from whether --scan was given.
        const Outcome<MeasurementSetup> read = readMeasurementFields(
            {s->locator, s->dish, s->nf, s->loss, s->freq, s->cycles, s->dwell, s->settle, s->coldOffset, s->coldAz,
             s->coldEl, run.isGiven("scan"), s->scanDwell, s->beamwidth},
            choice);
        if (const auto *problem = std::get_if<CheckMessage>(&read))
            return *problem;
        // Copied because the plan in it is completed below with the stop check and the start time.
        // plan refers into this copy, so the report sees both.
        MeasurementSetup setup = std::get<MeasurementSetup>(read);
        // Read here only to refuse a bad figure before the rotator moves; the number is dropped,
        // and the report takes the text again.
        if (run.isGiven("flux")) {
            std::int32_t flux = 0;
            if (std::optional<CheckMessage> problem = readSolarFlux(s->flux, flux))
                return *problem;
        }
        // Left empty for --audio; below, this alone decides which receiver is read.
        std::optional<RtlTcpSettings> sdr;
        if (!run.isGiven("audio")) {
            // The empty text stands for the offset, which this command has no option for. The
            // length of 1e9 s, over 31 years, leaves it to the run's end to stop the listening.
            const Outcome<RtlTcpSettings> tuned
                = readRtlTcpFields({s->rtlTcp, s->freq, s->lo, s->rate, s->gain, s->span, ""}, setup.intervalS, 1e9);
            if (const auto *message = std::get_if<CheckMessage>(&tuned))
                return *message;
            sdr = std::get<RtlTcpSettings>(tuned);
        }
        MeasurementPlan &plan = setup.plan;
        plan.pointing.stopRequested = [] { return InterruptCatch::caught(); };

        // Opened before Ctrl+C is caught, so until then it keeps its usual effect. Declared
        // outside the block, the rotator outlives the thread that uses it.
        const std::unique_ptr<Rotator> rotator = run.outputs().rotators.openRotator(choice.address, kRotatorTimeout);
        MeasurementResult result;
        {
            // Declared first in the block and so destroyed last: Ctrl+C stays caught until the
            // thread has been joined, and the run can end in its own way.
            const InterruptCatch catching;
            plan.start = utcNowToTheSecond();
            // The feed and the run share this one clock, so the times of the readings and of the
            // pointing can be compared. A steady clock does not jump when the system's time is
            // set.
            const auto now = [] { return std::chrono::steady_clock::now(); };
            ArrivingFeed feed(now, now());
            // Written by the run's thread and read by this one while both are going, hence atomic.
            std::atomic<bool> done{false};
            // The run on a thread of its own; the receiver is read here, where the sound card's
            // event loop must run.
            std::thread runner([&] {
                // Everything is captured by reference, so the thread must be joined before this
                // block ends. result is written only there and read only after the join.
                result = runMeasurement(plan, *rotator, feed, now,
                                        [](std::chrono::milliseconds d) { std::this_thread::sleep_for(d); },
                                        {run.printProgress, {}});
                // Set last, once result is complete; the receiver then sees it through stop and
                // returns.
                done = true;
            });
            const auto stop = [&] { return done.load(); };
            const auto read = [&](const std::vector<PowerReading> &block) { feed.arrive(block); };
            std::string failure;
            // An exception must not leave the block while the thread is running, as destroying a
            // thread not yet joined ends the whole program. It becomes a failure text for the feed
            // instead.
            try {
                if (sdr)
                    failure = run.outputs().receivers.listenRtlTcp(*sdr, stop, read).failure;
                else
                    run.outputs().sound.listenSoundCard(run.ifGiven("device", s->device), setup.intervalS, std::nullopt,
                                                        1e9, stop, read);
            } catch (const Exception &error) {
                failure = error.message();
            }
            // The receiver ended before the run did. Closing the feed tells the run that no more
            // readings will come, and why; the text is empty when the receiver gave no reason.
            if (!done)
                feed.end(failure);
            runner.join();
        }
        return measurementReport(run, *s, setup, result);
    };
    command.usageProblem = [](const std::set<std::string> &given) {
        if (!given.count("rtl-tcp") && !given.count("audio"))
            return std::string("--rtl-tcp で SDR のサーバーか、--audio でサウンドカードを指定してください");
        for (const char *sdrPart : {"lo", "rate", "gain", "span"})
            if (given.count(sdrPart) && !given.count("rtl-tcp"))
                return "--" + std::string(sdrPart) + " は --rtl-tcp と一緒に使います";
        if (given.count("device") && !given.count("audio"))
            return std::string("--device は --audio と一緒に使います");
        if (given.count("nf") && !given.count("dish"))
            return std::string("--nf は --dish と一緒に使います（予測にはパラボラの直径が要ります）");
        if (given.count("loss") && !given.count("nf"))
            return std::string("--loss は --nf と一緒に使います");
        // Each count is 0 or 1, so they differ exactly when one of the two was given without the
        // other.
        if (given.count("cold-az") != given.count("cold-el"))
            return std::string("--cold-az と --cold-el は一緒に使います");
        for (const char *scanPart : {"scan-dwell", "beamwidth"})
            if (given.count(scanPart) && !given.count("scan"))
                return "--" + std::string(scanPart) + " は --scan と一緒に使います";
        // The scan's width comes from the beamwidth, which is either given or worked out from the
        // dish's diameter.
        if (given.count("scan") && !given.count("dish") && !given.count("beamwidth"))
            return std::string("--scan には走査の幅を決める --dish か --beamwidth が要ります");
        if (given.count("note") && !given.count("log"))
            return std::string("--note は --log と一緒に使います");
        return std::string();
    };
    return command;
}
