// zorvan-calc point: the rotator turned to a target through Hamlib, and tracking it.
#include "cli/command.h"

#include "calc/fieldnumber.h"
#include "calc/gtrecord.h"
#include "calc/maidenhead.h"
#include "calc/utctime.h"
#include "cli/interruptcatch.h"
#include "settings/rotatorsettings.h"
#include "settings/settingslocation.h"
#include "station/rotatorchoice.h"

#include <chrono>
#include <cmath>
#include <thread>
#include <tuple>

namespace {

// Turns an antenna rotator to a chosen target and can go on following it. Option texts are laid
// over the rotator settings from the settings file, then read into a rotator choice and a pointing
// request; the target is worked out from the request, and only then is the rotator opened and
// driven. Every check that can refuse the run with a message comes before the rotator is opened,
// so bad input never moves the antenna. Positions are printed while the run goes on, and how it
// ended is left in the run's notes, interrupted flag or failure.
struct PointState
{
    // coldOffset and satLon start with their default texts because they are passed on whether or
    // not their options were given. The texts left empty here are either required, asked for with
    // isGiven, or belong to a target that was not chosen.
    std::string rotator, model, device, speed, locator, sun, moon, coldSky,
        coldOffset = "15", coldAz, coldEl, satellite, satLon = "26.0", az, el, park, time, offsetAz, offsetEl, minEl,
        tolerance, timeout, slew, track;
};

} // namespace

Command pointCommand()
{
    Command command;
    command.name = "point";
    command.synopses
        = {"[--rotator HOST[:PORT] | --rotator-model N --rotator-device PATH [--rotator-speed BAUD]] "
           "--locator LOC (--sun | --moon | --cold-sky [--cold-offset 度] | --cold-az 度 --cold-el 度 | "
           "--satellite [--sat-lon 度] | --az 度 --el 度 | --park) [--time 時刻] [--offset-az 度 --offset-el 度] "
           "[--track 秒] [--min-el 度] [--tolerance 度] [--timeout 秒]"};
    command.summary
        = "Hamlib のローテーターでアンテナを太陽、月、冷たい空、静止衛星、方位と仰角、またはパーク位置に向け、"
          "追尾もします";
    command.englishSummary = "turns the antenna through a Hamlib rotator to the sun, the moon, the cold sky, a "
                             "geostationary satellite, an azimuth and elevation or the park position, and tracks";
    command.conflicts = {{"rotator", "rotator-model"}};
    // Each two of the seven targets exclude each other. Keeping a pair only where the first name
    // sorts before the second gives every pair once and none with itself, 21 in all: az with sun
    // is kept, sun with az is dropped. The std::string is needed, as comparing two const char*
    // would compare addresses. az and cold-az stand for their elevations too, which the usage
    // check ties to them.
    for (const char *a : {"sun", "moon", "cold-sky", "cold-az", "satellite", "az", "park"})
        for (const char *b : {"sun", "moon", "cold-sky", "cold-az", "satellite", "az", "park"})
            if (std::string(a) < b)
                command.conflicts.push_back({a, b});
    const auto s = commandState<PointState>(command);
    command.options = {
        {"rotator", "rotctld のアドレス HOST か HOST:PORT（省略すると設定の [ROTATOR]、なければ localhost:4533）",
         "rotctld's address, HOST or HOST:PORT (the settings' [ROTATOR] when left out, or localhost:4533)",
         &s->rotator},
        {"rotator-model", "rotctld を通さずに使う Hamlib のローテーターのモデル番号",
         "a Hamlib rotator model to use without rotctld", &s->model},
        {"rotator-device", "そのローテーターのシリアルデバイス", "that rotator's serial device", &s->device},
        {"rotator-speed", "シリアルの速度 baud（省略するとモデルの既定）",
         "the serial speed, baud (the model's own when left out)", &s->speed},
        {"locator", "局のメイデンヘッド・ロケーター", "the station's Maidenhead locator", &s->locator, false, true},
        {"sun", "太陽に向けます（屈折を含めた位置）", "points at the sun (its refracted place)", &s->sun, true},
        {"moon", "月に向けます（屈折を含めた位置）", "points at the moon (its refracted place)", &s->moon, true},
        {"cold-sky", "太陽と同じ仰角で、銀河の暗い側に方位をずらした冷たい空に向けます",
         "points at the cold sky: the sun's elevation, the azimuth moved to the side where the galaxy is fainter",
         &s->coldSky, true},
        {"cold-offset", "冷たい空の太陽からの方位のずれ 度（省略すると 15）",
         "the cold sky's azimuth from the sun's, degrees (15 when left out)", &s->coldOffset},
        {"cold-az", "冷たい空の方位 度（--cold-el とともに）", "the cold sky's azimuth, degrees (with --cold-el)",
         &s->coldAz},
        {"cold-el", "冷たい空の仰角 度", "the cold sky's elevation, degrees", &s->coldEl},
        {"satellite", "静止衛星に向けます", "points at a geostationary satellite", &s->satellite, true},
        {"sat-lon", "静止衛星の経度 度 東経（省略すると 26.0）",
         "the satellite's longitude, degrees east (26.0 when left out)", &s->satLon},
        {"az", "方位 度", "azimuth, degrees", &s->az},
        {"el", "仰角 度", "elevation, degrees", &s->el},
        {"park", "パーク位置に向けます（設定の PARK_AZ、PARK_EL、なければ 0 と 90）",
         "points at the park position (the settings' PARK_AZ and PARK_EL, or 0 and 90)", &s->park, true},
        {"time", "太陽や月の位置の時刻 UTC（省略すると今）",
         "the time of the sun's or the moon's place, UTC (now when left out)", &s->time},
        {"track", "着いてから追尾する秒数", "how many seconds to track after arriving", &s->track},
        {"offset-az", "アンテナの方位の指向誤差 度（空の上の角度）",
         "the antenna's pointing offset in azimuth, degrees on the sky", &s->offsetAz},
        {"offset-el", "アンテナの仰角の指向誤差 度", "the antenna's pointing offset in elevation, degrees",
         &s->offsetEl},
        {"min-el", "向ける一番低い仰角 度（省略すると設定の MIN_EL、なければ 5）",
         "the lowest elevation to point at, degrees (the settings' MIN_EL when left out, or 5)", &s->minEl},
        {"tolerance", "着いたとみなす差 度（省略すると設定の TOLERANCE、なければ 0.2）",
         "how near counts as there, degrees (the settings' TOLERANCE when left out, or 0.2)", &s->tolerance},
        {"timeout", "着くまで待つ秒数（省略すると回る角度と速さから）",
         "how long to wait for the rotator to arrive, s (from the turn and the rate when left out)", &s->timeout},
        {"slew", "ローテーターの回る速さ 度/秒（省略すると設定の SLEW、なければ 2）",
         "the rotator's rate, degrees a second (the settings' SLEW when left out, or 2)", &s->slew},
    };
    command.calculate = [s](CommandRun &run) -> Outcome<ReportLines> {
        std::string locator;
        if (std::optional<CheckMessage> problem = readLocator(s->locator, locator))
            return *problem;
        // The options over the settings: a rotctld given sets any serial model aside.
        RotatorSettings texts = readRotatorSettings(IniFile(settingsFilePath(kSettingsFileName)));
        if (run.isGiven("rotator"))
            texts = withRotctld(texts, s->rotator);
        // Only options that were given replace a setting, and they stay texts, so values from
        // either source are read by the same readRotatorChoice below. The loop cannot bring a
        // serial model back after --rotator: --rotator-model conflicts with it, and the device and
        // speed are accepted only with a model.
        for (const auto &[option, value, setting] : {std::tuple{"rotator-model", &s->model, &texts.model},
                                                     {"rotator-device", &s->device, &texts.device},
                                                     {"rotator-speed", &s->speed, &texts.speed},
                                                     {"min-el", &s->minEl, &texts.minElevation},
                                                     {"tolerance", &s->tolerance, &texts.tolerance},
                                                     {"slew", &s->slew, &texts.slew}})
            if (run.isGiven(option))
                *setting = *value;
        const Outcome<RotatorChoice> read = readRotatorChoice(texts);
        if (const auto *problem = std::get_if<CheckMessage>(&read))
            return *problem;
        const RotatorChoice &choice = std::get<RotatorChoice>(read);
        PointingRequest request;
        // Taking the value without a test relies on readLocator having accepted the locator above.
        request.where = *locatorCentre(locator);
        // Fixed is what remains for --az with --el and for --cold-az with --cold-el. The usage
        // check has made sure that one of the targets was given.
        request.kind = run.isGiven("sun")         ? TargetKind::Sun
                       : run.isGiven("moon")      ? TargetKind::Moon
                       : run.isGiven("cold-sky")  ? TargetKind::ColdSky
                       : run.isGiven("satellite") ? TargetKind::Satellite
                       : run.isGiven("park")      ? TargetKind::Park
                                                  : TargetKind::Fixed;
        // The present time stands unless --time replaces it, which the usage check allows only for
        // the sun, the moon and the cold sky.
        request.when = utcNowToTheSecond();
        if (run.isGiven("time")) {
            const std::optional<UtcTime> when = readReadingTime(s->time);
            if (!when)
                return CheckMessage{
                    "時刻は 2025-02-16T10:00Z のように UTC で、1900 年から 2199 年までの時刻を入れてください"};
            request.when = *when;
        }
        // All eight are texts matched by position, so two in the wrong order would compile and
        // send the antenna elsewhere.
        const TargetFields fields{s->az,         s->el,     s->coldAz,   s->coldEl,
                                  s->coldOffset, s->satLon, s->offsetAz, s->offsetEl};
        // This completes the request from the fields and the rotator's choice, so it has to come
        // before pointingTarget.
        if (std::optional<CheckMessage> problem = readTargetFields(fields, choice, request))
            return *problem;
        // Zero stands for a left-out option in both. It cannot be mistaken for a given value,
        // since those start at 1.
        double timeout = 0;
        double trackS = 0;
        if (run.isGiven("timeout"))
            if (auto problem
                = readNumberIn(s->timeout, 1, 3600, true, "待つ秒数は 1 から 3600 までの数で入れてください", timeout))
                return *problem;
        if (run.isGiven("track"))
            if (auto problem
                = readNumberIn(s->track, 1, 86400, true, "追尾の秒数は 1 から 86400 までの数で入れてください", trackS))
                return *problem;
        // A target that cannot be pointed at is refused here, before there is any connection to
        // the rotator.
        const TargetOutcome target = pointingTarget(request);
        if (!target.target)
            return CheckMessage{target.refusal};
        // Printed at once, not returned with the report, so the user sees where the antenna is
        // headed while it is still turning.
        run.printNow(positionLine("Цель", target.target->rotator));
        // These two seconds go to the opening of the rotator and are separate from --timeout,
        // which limits the wait for the antenna to arrive.
        const std::unique_ptr<Rotator> rotator
            = run.outputs().rotators.openRotator(choice.address, std::chrono::milliseconds(2000));
        // The object is not used by name, but it must live until tracking ends: the stop request
        // below asks whether an interrupt was caught. Declared after the rotator, it is also gone
        // before the rotator is.
        const InterruptCatch catching;
        // The seconds become whole milliseconds, 90 giving 90000. A left-out --timeout arrives as
        // 0.
        PointingSettings settings = pointingSettings(choice, std::chrono::milliseconds(std::llround(timeout * 1000)));
        settings.stopRequested = [] { return InterruptCatch::caught(); };
        // A steady clock keeps the waiting and tracking times right even if the system's time of
        // day is set meanwhile.
        const auto now = [] { return std::chrono::steady_clock::now(); };
        const auto wait = [](std::chrono::milliseconds d) { std::this_thread::sleep_for(d); };
        // The position already worked out and printed is handed over as the start of the moving
        // target. With trackS at 0 no tracking time is asked for after the arrival.
        const PointingOutcome outcome
            = track(*rotator, movingTarget(request, target.target->rotator), settings, trackS, now, wait,
                    [&run](const RotatorPosition &at) { run.printNow(positionLine("Антенна", at)); });
        // The stop is looked at first, so a run the user interrupted ends with a note and the
        // interrupted flag, not as a failure. Where neither branch applies, the run ended well and
        // there is nothing left to print.
        if (outcome.stopped) {
            run.notes.push_back(pointingEnd(choice.address, outcome));
            run.interrupted = true;
        } else if (!outcome.failure.empty()) {
            run.failure = Exception(pointingEnd(choice.address, outcome));
        }
        return ReportLines{};
    };
    // Nothing is captured: the check needs only the names of the options given, not their values.
    command.usageProblem = [](const std::set<std::string> &given) {
        if (!given.count("locator"))
            return std::string("--locator を入れてください");
        // --el and --cold-el do not count as targets, so --el alone gets this message and not the
        // one about pairs.
        if (!given.count("sun") && !given.count("moon") && !given.count("cold-sky") && !given.count("cold-az")
            && !given.count("satellite") && !given.count("az") && !given.count("park"))
            return std::string(
                "--sun、--moon、--cold-sky、--cold-az と --cold-el、--satellite、--az と --el か --park で目標を入れてください");
        // Each pair must come whole or not at all: --az 180 without --el is refused.
        // --rotator-speed is checked apart, because a model may be used without it.
        for (const auto &[one, other] : {std::pair{"az", "el"},
                                         {"cold-az", "cold-el"},
                                         {"offset-az", "offset-el"},
                                         {"rotator-model", "rotator-device"}}) {
            if (given.count(one) != given.count(other))
                return "--" + std::string(one) + " と --" + other + " は一緒に使います";
        }
        if (given.count("time") && !given.count("sun") && !given.count("moon") && !given.count("cold-sky"))
            return std::string("--time は --sun、--moon か --cold-sky と一緒に使います");
        // coldOffset and satLon always hold a text, their defaults, so only the given set can tell
        // that the user typed them without their target.
        if (given.count("cold-offset") && !given.count("cold-sky"))
            return std::string("--cold-offset は --cold-sky と一緒に使います");
        if (given.count("sat-lon") && !given.count("satellite"))
            return std::string("--sat-lon は --satellite と一緒に使います");
        if (given.count("rotator-speed") && !given.count("rotator-model"))
            return std::string("--rotator-speed は --rotator-model と一緒に使います");
        return std::string();
    };
    return command;
}
