// zorvan-calc gt: G/T from sun noise, from AF voltages or from a figure in dB, with its record.
#include "cli/command.h"

#include "calc/gtrecord.h"
#include "calc/gtseries.h"
#include "calc/plausibility.h"
#include "calc/seriescsv.h"
#include "calc/sunnoise.h"
#include "calc/textfile.h"
#include "runtime/exceptions.h"

#include <filesystem>

namespace {

// Builds the command that works out G/T from voltages, decibels or a file of readings. The
// station's details and the time are first checked into one record, which both the single and the
// series calculation use. A single measurement without --log ends with its own report; with --log
// it is also measured as a series of one, because the log takes series. A file of readings goes
// straight to the series path.
struct GtState
{
    SunNoiseVoltsFields volts;
    // The default comes from the decibel fields' own type, so the two cannot drift apart.
    std::string sunDb = SunNoiseDecibelsFields().sunDb;
    std::string locator;
    std::string dish;
    std::string sunSize;
    std::string nf;
    std::string loss;
    std::string efficiency;
    std::string coldAz;
    std::string coldEl;
    std::string time;
    std::string readings;
    std::string note;
    std::string log; // a flag: given, it asks for the log
};

// The readings of the file, or of the fields as a series of one.
Outcome<std::vector<SeriesReading>> readingsOf(const GtState &state, const CommandRun &run)
{
    // Without a file, the fields become one reading. Its first value tells whether the voltages or
    // the decibels count; both sets of texts are carried along, so that flag has to agree with
    // whether --sun-db was given.
    if (!run.isGiven("readings")) {
        const bool volts = !run.isGiven("sun-db");
        return std::vector<SeriesReading>{
            {volts, state.volts.sun, state.volts.cold, state.sunDb, {}, true, std::nullopt}};
    }
    FileText file = readTextFile(state.readings, kMaxReadingsFileSize);
    if (file.failure)
        throw Exception(*file.failure);
    return readSeriesCsv(file.text, std::filesystem::path(state.readings).filename().string());
}

} // namespace

Command gtCommand()
{
    Command command;
    command.name = "gt";
    // Shared by the three synopses below, so that the station options read the same in each. The
    // nesting of the brackets follows the usage check: --loss needs --nf, which needs --dish.
    const std::string station = "[--locator LOC [--cold-az 度 --cold-el 度]] "
                                "[--dish MM [--sun-size 度] [--nf DB [--loss DB] [--efficiency %]]]";
    command.synopses
        = {"[--flux 値] [--freq 値] [--sun 値] [--cold 値] " + station + " [--time 時刻]",
           "--sun-db 値 [--flux 値] [--freq 値] " + station + " [--time 時刻]",
           "--readings ファイル.csv [--flux 値] [--freq 値] " + station + " [--time 時刻] [--log [--note メモ]]"};
    command.summary = "太陽雑音から G/T を求めます（AF電圧から、または --sun-db でデシベルから）。ロケーターがあれば"
                      "太陽の仰角と方位、直径があれば太陽の大きさの補正も書きます";
    command.englishSummary
        = "G/T from sun noise (from AF voltages, or with --sun-db from decibels); with a locator, the sun's elevation and azimuth; with a diameter, the correction for the sun's size";
    // The three ways of entering a measurement exclude each other. --sun and --cold are not a
    // conflicting pair, as they belong to the same way.
    command.conflicts
        = {{"sun-db", "sun"}, {"sun-db", "cold"}, {"readings", "sun"}, {"readings", "cold"}, {"readings", "sun-db"}};
    const auto state = commandState<GtState>(command);
    // One solar flux and frequency for both ways of entering the measurement.
    command.options = {
        {"flux", "ソーラーフラックス（整数）", "solar flux (a whole number)", &state->volts.solarFlux},
        {"freq", "周波数 MHz", "frequency, MHz", &state->volts.mhz},
        {"sun", "太陽に向けたときのAF電圧 V", "the AF voltage on the sun, V", &state->volts.sun},
        {"cold", "コールドスカイのAF電圧 V", "the AF voltage on cold sky, V", &state->volts.cold},
        {"sun-db", "太陽雑音 dB", "sun noise, dB", &state->sunDb},
        {"locator", "局のメイデンヘッド・ロケーター（JO65、KP20le など）",
         "the station's Maidenhead locator (JO65, KP20le, ...)", &state->locator},
        {"dish", "パラボラの直径 mm", "the dish's diameter, mm", &state->dish},
        {"sun-size", "太陽の直径 度（大きさの補正に、省略すると 0.5）",
         "the sun's diameter, degrees (for the size correction; 0.5 when left out)", &state->sunSize},
        {"nf", "受信機の雑音指数 dB（直径とともに、太陽雑音の予測に）",
         "the receiver's noise figure, dB (with the diameter, for the predicted sun noise)", &state->nf},
        {"loss", "前置増幅器までの給電線の損失 dB", "the feed line's loss before the preamplifier, dB", &state->loss},
        {"efficiency", "パラボラの開口効率 %（省略すると 55）", "the dish's aperture efficiency, % (55 when left out)",
         &state->efficiency},
        {"cold-az", "冷たい空を測った方位 度（--cold-el とともに、銀河面に近いか見ます）",
         "the azimuth of the cold sky measured, degrees (with --cold-el: is it near the galactic plane)",
         &state->coldAz},
        {"cold-el", "冷たい空を測った仰角 度", "the elevation of the cold sky measured, degrees", &state->coldEl},
        {"time", "測定の時刻 UTC（2025-02-16T10:00Z、省略すると今。読み取りに時刻があればその平均）",
         "the time of the measurement, UTC (2025-02-16T10:00Z; now when left out; the mean of the readings' times where they have them)",
         &state->time},
        {"readings",
         "一連の読み取りの CSV（見出し sun_v,cold_v か sun_db、time_utc と sun_db_measured も可、どの順でも）",
         "a CSV of a series of readings (header sun_v,cold_v or sun_db, time_utc and sun_db_measured if you like, in any order)",
         &state->readings, false, true},
        {"log", "測定を測定記録に保存します", "saves the measurement to the log", &state->log, true},
        {"note", "測定記録に添えるメモ", "a note to keep with the measurement in the log", &state->note},
    };
    command.calculate = [state](CommandRun &run) -> Outcome<ReportLines> {
        GtRecord record;
        // The present moment is the fallback, and readRecordTime replaces it when --time was
        // given.
        record.time = utcNow();
        if (run.isGiven("time")) {
            if (std::optional<CheckMessage> problem = readRecordTime(state->time, record.time))
                return *problem;
        }
        // From here on the texts are read whether or not their options were given, so an option
        // left out arrives as the empty text its state began with. The first message ends the run,
        // so the order decides which of several wrong inputs is told.
        if (std::optional<CheckMessage> problem = readLocator(state->locator, record.locator))
            return *problem;
        if (std::optional<CheckMessage> problem = readDishDiameter(state->dish, record.dishMm))
            return *problem;
        if (std::optional<CheckMessage> problem = readSunSize(state->sunSize, record.sunSizeDeg))
            return *problem;
        if (std::optional<CheckMessage> problem
            = readReceiver(state->nf, state->loss, state->efficiency, record.receiver))
            return *problem;
        if (std::optional<CheckMessage> problem = readColdSky(state->coldAz, state->coldEl, record.coldSky))
            return *problem;
        // A flux typed as the flux window prints it is refused as the page refuses it, and told why.
        if (std::optional<std::string> hint = solarFluxHint(state->volts.solarFlux))
            run.notes.push_back(*hint);
        ReportLines report;
        // A single measurement is worked out here from the fields, and its report is kept for the
        // end even if the log is wanted.
        if (!run.isGiven("readings")) {
            const Outcome<GtMeasurement> outcome = run.isGiven("sun-db")
                                                       ? gtFromDecibels({state->volts, state->sunDb}, run.math)
                                                       : gtFromVolts(state->volts, run.math);
            if (const auto *message = std::get_if<CheckMessage>(&outcome))
                return *message;
            const GtMeasurement &measured = std::get<GtMeasurement>(outcome);
            report = recordedGtReport(measured, record);
            // With --sun-db both voltages are passed as "1", a ratio of one, in place of voltage
            // texts that this measurement did not use.
            const bool volts = !run.isGiven("sun-db");
            const std::optional<std::string> warning
                = implausibleSunNoise(state->volts, volts ? state->volts.sun : "1", volts ? state->volts.cold : "1");
            // The log, built beyond the page, refuses what the page only warns of.
            if (warning && !run.isGiven("log"))
                run.notes.push_back(*warning);
            // Without --log there is nothing left to do for a single measurement. What follows
            // runs for --readings or --log.
            if (!run.isGiven("log"))
                return report;
        }
        const Outcome<std::vector<SeriesReading>> readings = readingsOf(*state, run);
        if (const auto *message = std::get_if<CheckMessage>(&readings))
            return *message;
        const std::vector<SeriesReading> &series = std::get<std::vector<SeriesReading>>(readings);
        // For a single measurement with --log, this repeats the calculation as a series of one to
        // get the result the log takes. A message here is returned in place of the report already
        // made, so a measurement printed without --log can be refused with it.
        const Outcome<SeriesResult> measured = measureSeries(state->volts, series, record, run.math);
        if (const auto *message = std::get_if<CheckMessage>(&measured))
            return *message;
        const SeriesResult &result = std::get<SeriesResult>(measured);
        // The readings' own times win over --time, so the user is told that the option had no
        // effect.
        if (result.timedByReadings && run.isGiven("time"))
            run.notes.push_back("読み取りの time_utc の時刻で記録するので、--time は使いません");
        if (run.isGiven("log")) {
            // A measurement the log cannot take is still printed, so that nothing is lost.
            try {
                run.outputs().log.saveToLog(result, series, state->note);
            } catch (const Exception &error) {
                // The failure is kept on the run instead of being thrown on, which lets the report
                // below still be returned. Only an Exception is caught; other errors pass through.
                run.failure = error;
            }
        }
        // A single measurement with --log prints the same report as without it; the series report
        // is for --readings.
        return run.isGiven("readings") ? result.report : report;
    };
    command.usageProblem = [](const std::set<std::string> &given) {
        if (given.count("note") && !given.count("log"))
            return std::string("--note は --log と一緒に使います");
        // The checks form a chain. --loss alone is told to add --nf; with --nf added but no
        // --dish, the last check asks for the dish.
        for (const char *receiverPart : {"loss", "efficiency"}) {
            if (given.count(receiverPart) && !given.count("nf"))
                return "--" + std::string(receiverPart) + " は --nf と一緒に使います";
        }
        // This tests each part against the locator, not against the other part: --cold-az with a
        // locator but no --cold-el passes here, and readColdSky then receives one text and one
        // empty one.
        for (const char *coldPart : {"cold-az", "cold-el"}) {
            if (given.count(coldPart) && !given.count("locator"))
                return "--" + std::string(coldPart) + " は --locator と一緒に使います";
        }
        if (given.count("nf") && !given.count("dish"))
            return std::string("--nf は --dish と一緒に使います（予測にはパラボラの直径が要ります）");
        return std::string();
    };
    return command;
}
