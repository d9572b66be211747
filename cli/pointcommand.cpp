// zorvan-calc point: the rotator turned to the sun, the moon or a place, through Hamlib.
#include "cli/command.h"

#include "calc/fieldnumber.h"
#include "calc/gtrecord.h"
#include "calc/maidenhead.h"
#include "calc/utctime.h"
#include "station/pointing.h"
#include "station/target.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <thread>

namespace {

struct PointState
{
    std::string rotator, locator, sun, moon, az, el, time, offsetAz, offsetEl, minEl = "5", tolerance = "0.2",
                                                                               timeout = "120";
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
    command.synopses = {"[--rotator HOST[:PORT]] --locator LOC (--sun | --moon | --az 度 --el 度) [--time 時刻] "
                        "[--offset-az 度 --offset-el 度] [--min-el 度] [--tolerance 度] [--timeout 秒]"};
    command.summary = "ローテーター（Hamlib の rotctld）でアンテナを太陽、月、または方位と仰角に向けます";
    command.englishSummary = "turns the antenna to the sun, the moon or an azimuth and elevation through a rotator "
                             "(Hamlib's rotctld)";
    command.conflicts = {{"sun", "moon"}, {"sun", "az"}, {"moon", "az"}, {"sun", "el"}, {"moon", "el"}};
    const auto s = commandState<PointState>(command);
    command.options = {
        {"rotator", "rotctld のアドレス HOST か HOST:PORT（省略すると localhost:4533）",
         "rotctld's address, HOST or HOST:PORT (localhost:4533 when left out)", &s->rotator},
        {"locator", "局のメイデンヘッド・ロケーター", "the station's Maidenhead locator", &s->locator, false, true},
        {"sun", "太陽に向けます（屈折を含めた位置）", "points at the sun (its refracted place)", &s->sun, true},
        {"moon", "月に向けます（屈折を含めた位置）", "points at the moon (its refracted place)", &s->moon, true},
        {"az", "方位 度", "azimuth, degrees", &s->az},
        {"el", "仰角 度", "elevation, degrees", &s->el},
        {"time", "太陽や月の位置の時刻 UTC（省略すると今）",
         "the time of the sun's or the moon's place, UTC (now when left out)", &s->time},
        {"offset-az", "アンテナの方位の指向誤差 度（空の上の角度）",
         "the antenna's pointing offset in azimuth, degrees on the sky", &s->offsetAz},
        {"offset-el", "アンテナの仰角の指向誤差 度", "the antenna's pointing offset in elevation, degrees",
         &s->offsetEl},
        {"min-el", "向ける一番低い仰角 度（省略すると 5）",
         "the lowest elevation to point at, degrees (5 when left out)", &s->minEl},
        {"tolerance", "着いたとみなす差 度（省略すると 0.2）", "how near counts as there, degrees (0.2 when left out)",
         &s->tolerance},
        {"timeout", "着くまで待つ秒数（省略すると 120）",
         "how long to wait for the rotator to arrive, s (120 when left out)", &s->timeout},
    };
    command.calculate = [s](CommandRun &run) -> Outcome<ReportLines> {
        std::string locator;
        if (std::optional<CheckMessage> problem = readLocator(s->locator, locator))
            return *problem;
        PointingRequest request;
        request.where = *locatorCentre(locator);
        request.kind = run.isGiven("sun")    ? TargetKind::Sun
                       : run.isGiven("moon") ? TargetKind::Moon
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
        std::optional<CheckMessage> problem;
        // The first field that does not read is said.
        const auto read
            = [&problem](const std::string &text, double low, double high, const char *message, double &value) {
                  if (!problem)
                      problem = readNumberIn(text, low, high, true, message, value);
              };
        if (request.kind == TargetKind::Fixed) {
            read(s->az, 0, 360, "方位は 0 から 360 までの度で入れてください", request.fixed.azimuth);
            read(s->el, -5, 90, "仰角は -5 から 90 までの度で入れてください", request.fixed.elevation);
        }
        read(s->offsetAz.empty() ? "0" : s->offsetAz, -10, 10, "方位の指向誤差は -10 から 10 までの度で入れてください",
             request.offsetAzimuthDeg);
        read(s->offsetEl.empty() ? "0" : s->offsetEl, -10, 10, "仰角の指向誤差は -10 から 10 までの度で入れてください",
             request.offsetElevationDeg);
        read(s->minEl, -5, 90, "一番低い仰角は -5 から 90 までの度で入れてください", request.lowestElevationDeg);
        read(s->tolerance, 0.01, 10, "着いたとみなす差は 0.01 から 10 までの度で入れてください", tolerance);
        read(s->timeout, 1, 3600, "待つ秒数は 1 から 3600 までの数で入れてください", timeout);
        if (problem)
            return *problem;
        std::optional<RotatorAddress> address = readRotatorAddress(s->rotator.empty() ? "localhost" : s->rotator);
        if (!address)
            return CheckMessage{"--rotator は rotctld のアドレスを HOST か HOST:PORT で入れてください"};
        const TargetOutcome target = pointingTarget(request);
        if (!target.target)
            return CheckMessage{target.refusal};
        ReportLines lines{positionLine("Цель", target.target->rotator)};
        const std::unique_ptr<Rotator> rotator
            = run.outputs().rotators.openRotator(*address, std::chrono::milliseconds(2000));
        const PointingSettings settings{tolerance, std::chrono::milliseconds(std::llround(timeout * 1000)),
                                        std::chrono::milliseconds(250)};
        const PointingOutcome outcome = pointAt(
            *rotator, target.target->rotator, settings, [] { return std::chrono::steady_clock::now(); },
            [](std::chrono::milliseconds d) { std::this_thread::sleep_for(d); });
        if (!outcome.failure.empty()) {
            // The rotator's own errors name it already; the pointing's are named here.
            const std::string name = "rotctld " + address->path;
            std::string failure = outcome.failure.rfind(name, 0) == 0 ? outcome.failure : name + ": " + outcome.failure;
            if (outcome.last)
                failure += "（最後の位置 " + positionLine("", *outcome.last).substr(1) + "）";
            run.failure = Exception(failure);
            return lines;
        }
        lines.push_back(positionLine("Антенна", *outcome.last));
        return lines;
    };
    command.usageProblem = [](const std::set<std::string> &given) {
        if (!given.count("locator"))
            return std::string("--locator を入れてください");
        if (!given.count("sun") && !given.count("moon") && !(given.count("az") && given.count("el")))
            return std::string("--sun、--moon か --az と --el で目標を入れてください");
        if (given.count("az") != given.count("el"))
            return std::string("--az と --el は一緒に使います");
        if (given.count("time") && !given.count("sun") && !given.count("moon"))
            return std::string("--time は --sun か --moon と一緒に使います");
        if (given.count("offset-az") != given.count("offset-el"))
            return std::string("--offset-az と --offset-el は一緒に使います");
        return std::string();
    };
    return command;
}
