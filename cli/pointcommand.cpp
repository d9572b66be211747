// zorvan-calc point: the rotator turned to a target through Hamlib, and tracking it.
#include "cli/command.h"

#include "calc/fieldnumber.h"
#include "calc/gtrecord.h"
#include "calc/maidenhead.h"
#include "calc/utctime.h"
#include "settings/rotatorsettings.h"
#include "settings/settingslocation.h"
#include "station/pointing.h"
#include "station/target.h"

#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <thread>

namespace {

struct PointState
{
    std::string rotator, model, device, speed, locator, sun, moon, coldSky,
        coldOffset = "15", coldAz, coldEl, satellite, satLon = "26.0", az, el, park, time, offsetAz, offsetEl, minEl,
        tolerance, timeout, slew, track;
};

// Ctrl+C while the rotator moves: the rotator is stopped before the program ends.
volatile std::sig_atomic_t interrupted = 0;

void onInterrupt(int)
{
    interrupted = 1;
}

// Ctrl+C caught while it lives, the program's own way back after, whatever ends the pointing.
class InterruptCatch
{
public:
    InterruptCatch() : previous_(std::signal(SIGINT, onInterrupt)) { interrupted = 0; }
    ~InterruptCatch() { std::signal(SIGINT, previous_); }
    InterruptCatch(const InterruptCatch &) = delete;
    InterruptCatch &operator=(const InterruptCatch &) = delete;

private:
    void (*previous_)(int);
};

std::string positionLine(const char *what, const RotatorPosition &p)
{
    char line[64];
    std::snprintf(line, sizeof line, "%s AZ= %.1f EL= %.1f", what, p.azimuth, p.elevation);
    return line;
}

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
        const RotatorSettings saved = readRotatorSettings(IniFile(settingsFilePath(kSettingsFileName)));
        const auto givenOr
            = [&run](const char *option, const std::string &value, const std::string &setting, const char *otherwise) {
                  return run.isGiven(option) ? value : !setting.empty() ? setting : std::string(otherwise);
              };
        PointingRequest request;
        request.where = *locatorCentre(locator);
        request.kind = run.isGiven("sun")         ? TargetKind::Sun
                       : run.isGiven("moon")      ? TargetKind::Moon
                       : run.isGiven("cold-sky")  ? TargetKind::ColdSky
                       : run.isGiven("satellite") ? TargetKind::Satellite
                       : run.isGiven("park")      ? TargetKind::Park
                                                  : TargetKind::Fixed;
        request.when = utcNowToTheSecond();
        if (run.isGiven("time")) {
            const std::optional<UtcTime> when = readReadingTime(s->time);
            if (!when)
                return CheckMessage{
                    "時刻は 2025-02-16T10:00Z のように UTC で、1900 年から 2199 年までの時刻を入れてください"};
            request.when = *when;
        }
        double tolerance = 0;
        double timeout = 0;
        double trackS = 0;
        std::optional<CheckMessage> problem;
        // The first field that does not read is said.
        const auto read
            = [&problem](const std::string &text, double low, double high, const char *message, double &value) {
                  if (!problem)
                      problem = readNumberIn(text, low, high, true, message, value);
              };
        if (run.isGiven("az")) {
            read(s->az, 0, 360, "方位は 0 から 360 までの度で入れてください", request.fixed.azimuth);
            read(s->el, -5, 90, "仰角は -5 から 90 までの度で入れてください", request.fixed.elevation);
        }
        if (run.isGiven("cold-az")) {
            read(s->coldAz, 0, 360, "冷たい空の方位は 0 から 360 までの度で入れてください", request.fixed.azimuth);
            read(s->coldEl, -5, 90, "冷たい空の仰角は -5 から 90 までの度で入れてください", request.fixed.elevation);
        }
        if (request.kind == TargetKind::Park) {
            read(saved.parkAzimuth.empty() ? "0" : saved.parkAzimuth, -180, 540,
                 "設定の PARK_AZ は -180 から 540 までの度にしてください", request.fixed.azimuth);
            read(saved.parkElevation.empty() ? "90" : saved.parkElevation, -5, 90,
                 "設定の PARK_EL は -5 から 90 までの度にしてください", request.fixed.elevation);
        }
        read(s->coldOffset, 1, 90, "冷たい空のずれは 1 から 90 までの度で入れてください", request.coldOffsetDeg);
        read(s->satLon, -180, 360, "衛星の経度は -180 から 360 までの度で入れてください",
             request.satelliteLongitudeDeg);
        read(s->offsetAz.empty() ? "0" : s->offsetAz, -10, 10, "方位の指向誤差は -10 から 10 までの度で入れてください",
             request.offsetAzimuthDeg);
        read(s->offsetEl.empty() ? "0" : s->offsetEl, -10, 10, "仰角の指向誤差は -10 から 10 までの度で入れてください",
             request.offsetElevationDeg);
        read(givenOr("min-el", s->minEl, saved.minElevation, "5"), -5, 90,
             "一番低い仰角は -5 から 90 までの度で入れてください", request.lowestElevationDeg);
        read(givenOr("tolerance", s->tolerance, saved.tolerance, "0.2"), 0.01, 10,
             "着いたとみなす差は 0.01 から 10 までの度で入れてください", tolerance);
        if (run.isGiven("timeout"))
            read(s->timeout, 1, 3600, "待つ秒数は 1 から 3600 までの数で入れてください", timeout);
        double slew = 0;
        read(givenOr("slew", s->slew, saved.slew, "2"), 0.01, 100,
             "回る速さは 0.01 から 100 までの度/秒で入れてください", slew);
        if (run.isGiven("track"))
            read(s->track, 1, 86400, "追尾の秒数は 1 から 86400 までの数で入れてください", trackS);
        if (problem)
            return *problem;

        std::optional<RotatorAddress> address;
        const std::string model = givenOr("rotator-model", s->model, saved.model, "");
        if (!model.empty() && !run.isGiven("rotator")) {
            double number = 0;
            double baud = 0;
            read(model, 1, 1e6, "ローテーターのモデルは Hamlib の番号で入れてください", number);
            if (!problem && number != std::floor(number))
                problem = CheckMessage{"ローテーターのモデルは Hamlib の番号で入れてください"};
            read(givenOr("rotator-speed", s->speed, saved.speed, "0"), 0, 1e7,
                 "シリアルの速度は baud の数で入れてください", baud);
            if (problem)
                return *problem;
            address = RotatorAddress{int(number), givenOr("rotator-device", s->device, saved.device, ""), int(baud)};
        } else {
            const std::string host = !saved.host.empty() ? saved.host + (saved.port.empty() ? "" : ":" + saved.port)
                                                         : std::string("localhost");
            address = readRotatorAddress(run.isGiven("rotator") ? s->rotator : host);
            if (!address)
                return CheckMessage{"rotctld のアドレスは HOST か HOST:PORT で入れてください"};
        }
        const TargetOutcome target = pointingTarget(request);
        if (!target.target)
            return CheckMessage{target.refusal};
        run.printNow(positionLine("Цель", target.target->rotator));
        const std::unique_ptr<Rotator> rotator
            = run.outputs().rotators.openRotator(*address, std::chrono::milliseconds(2000));
        const InterruptCatch catching;
        PointingSettings settings{tolerance, std::chrono::milliseconds(std::llround(timeout * 1000)), slew,
                                  std::chrono::milliseconds(250), [] { return interrupted != 0; }};
        const auto now = [] { return std::chrono::steady_clock::now(); };
        const auto wait = [](std::chrono::milliseconds d) { std::this_thread::sleep_for(d); };
        // A moving target is taken anew for each moment of the tracking, from its start.
        const auto targetAt = [&](double elapsedS) {
            PointingRequest then = request;
            then.when = utcFromUnixSeconds(unixSeconds(request.when) + std::llround(elapsedS));
            const TargetOutcome at = pointingTarget(then);
            return at.target ? at.target->rotator : target.target->rotator;
        };
        const PointingOutcome outcome
            = track(*rotator, targetAt, settings, trackS, now, wait,
                    [&run](const RotatorPosition &at) { run.printNow(positionLine("Антенна", at)); });
        const std::string name = rotatorName(*address);
        const std::string last = outcome.last ? "（最後の位置 " + positionLine("", *outcome.last).substr(1) + "）" : "";
        if (outcome.stopped) {
            run.notes.push_back(name + " を止めました" + last);
            run.interrupted = true;
        } else if (!outcome.failure.empty()) {
            // The rotator's own errors name it already; the pointing's are named here.
            run.failure = Exception(
                (outcome.failure.rfind(name, 0) == 0 ? outcome.failure : name + ": " + outcome.failure) + last);
        }
        return ReportLines{};
    };
    command.usageProblem = [](const std::set<std::string> &given) {
        if (!given.count("locator"))
            return std::string("--locator を入れてください");
        if (!given.count("sun") && !given.count("moon") && !given.count("cold-sky") && !given.count("cold-az")
            && !given.count("satellite") && !given.count("az") && !given.count("park"))
            return std::string(
                "--sun、--moon、--cold-sky、--cold-az と --cold-el、--satellite、--az と --el か --park で目標を入れてください");
        for (const auto &[one, other] : {std::pair{"az", "el"},
                                         {"cold-az", "cold-el"},
                                         {"offset-az", "offset-el"},
                                         {"rotator-model", "rotator-device"}}) {
            if (given.count(one) != given.count(other))
                return "--" + std::string(one) + " と --" + other + " は一緒に使います";
        }
        if (given.count("time") && !given.count("sun") && !given.count("moon") && !given.count("cold-sky"))
            return std::string("--time は --sun、--moon か --cold-sky と一緒に使います");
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
