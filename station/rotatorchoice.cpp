// The [ROTATOR] texts read once for the command and the window.
#include "station/rotatorchoice.h"

#include "calc/fieldnumber.h"

#include <cmath>
#include <cstdio>

namespace {

// The first text that does not read is said.
class FirstProblem
{
public:
    // Once a problem is held, later reads are skipped and leave their values alone. Callers can
    // therefore chain reads without testing each, and the order of the calls decides which message
    // is given.
    void read(const std::string &text, double low, double high, const char *message, double &value)
    {
        if (!problem)
            problem = readNumberIn(text, low, high, true, message, value);
    }
    std::optional<CheckMessage> problem;
};

std::string orDefault(const std::string &text, const char *otherwise)
{
    return text.empty() ? std::string(otherwise) : text;
}

} // namespace

// The defaults pass through the same checks as typed texts. The pointing numbers are read before
// the address, so a bad MIN_EL is told ahead of a bad host.
Outcome<RotatorChoice> readRotatorChoice(const RotatorSettings &texts)
{
    RotatorChoice choice;
    FirstProblem check;
    check.read(orDefault(texts.minElevation, "5"), -5, 90,
               "一番低い仰角（MIN_EL）は -5 から 90 までの度で入れてください", choice.lowestElevationDeg);
    check.read(orDefault(texts.tolerance, "0.2"), 0.01, 10, "着いたとみなす差は 0.01 から 10 までの度で入れてください",
               choice.toleranceDeg);
    check.read(orDefault(texts.slew, "2"), 0.01, 100, "回る速さは 0.01 から 100 までの度/秒で入れてください",
               choice.slewDegPerS);
    // The park stays text here and is checked by readTargetFields when it is the target, so an
    // unreadable park doesn't keep the rotator from being opened.
    choice.parkAzimuth = orDefault(texts.parkAzimuth, "0");
    choice.parkElevation = orDefault(texts.parkElevation, "90");
    // A filled MODEL decides for this branch, and HOST and PORT are then not looked at.
    if (!texts.model.empty()) {
        double number = 0;
        double baud = 0;
        check.read(texts.model, 1, 1e6, "ローテーターのモデルは Hamlib の番号で入れてください", number);
        // The range alone would let 2.5 through. The test for an earlier problem keeps that
        // message from being replaced, and keeps a number that was never read from being judged.
        if (!check.problem && number != std::floor(number))
            check.problem = CheckMessage{"ローテーターのモデルは Hamlib の番号で入れてください"};
        check.read(orDefault(texts.speed, "0"), 0, 1e7, "シリアルの速度は baud の数で入れてください", baud);
        if (check.problem)
            return *check.problem;
        // The casts come after the checks, whose upper limits of 1e6 and 1e7 fit an int.
        choice.address = RotatorAddress{int(number), texts.device, int(baud)};
        return choice;
    }
    if (check.problem)
        return *check.problem;
    // Host "pi" with port "4534" gives "pi:4534". With PORT empty the host goes through as it is,
    // so it may carry a port of its own.
    const std::optional<RotatorAddress> address = readRotatorAddress(
        texts.host.empty() ? std::string("localhost") : texts.host + (texts.port.empty() ? "" : ":" + texts.port));
    if (!address)
        return CheckMessage{"rotctld のアドレスは HOST か HOST:PORT で入れてください"};
    choice.address = *address;
    return choice;
}

// The caller sets request.kind first, as it picks the fields that are read. On a problem the
// request may be left partly filled, so it is for use only when nothing is returned.
std::optional<CheckMessage> readTargetFields(const TargetFields &fields, const RotatorChoice &choice,
                                             PointingRequest &request)
{
    FirstProblem check;
    request.lowestElevationDeg = choice.lowestElevationDeg;
    if (request.kind == TargetKind::Park) {
        check.read(choice.parkAzimuth, -180, 540,
                   "パーク位置の方位（PARK_AZ）は -180 から 540 までの度で入れてください", request.fixed.azimuth);
        check.read(choice.parkElevation, -5, 90, "パーク位置の仰角（PARK_EL）は -5 から 90 までの度で入れてください",
                   request.fixed.elevation);
    } else if (request.kind == TargetKind::Fixed && !fields.coldAz.empty()) {
        // This branch has to come before the plain fixed one: a filled cold azimuth selects the
        // cold pair, whatever az and el hold.
        check.read(fields.coldAz, 0, 360, "冷たい空の方位は 0 から 360 までの度で入れてください",
                   request.fixed.azimuth);
        check.read(fields.coldEl, -5, 90, "冷たい空の仰角は -5 から 90 までの度で入れてください",
                   request.fixed.elevation);
    } else if (request.kind == TargetKind::Fixed) {
        check.read(fields.az, 0, 360, "方位は 0 から 360 までの度で入れてください", request.fixed.azimuth);
        check.read(fields.el, -5, 90, "仰角は -5 から 90 までの度で入れてください", request.fixed.elevation);
    }
    if (request.kind == TargetKind::ColdSky)
        check.read(fields.coldOffset, 1, 90, "冷たい空のずれは 1 から 90 までの度で入れてください",
                   request.coldOffsetDeg);
    if (request.kind == TargetKind::Satellite)
        check.read(fields.satelliteLongitude, -180, 360, "衛星の経度は -180 から 360 までの度で入れてください",
                   request.satelliteLongitudeDeg);
    // The pointing offsets are read for every kind of target, the park included, and count as 0
    // where empty.
    check.read(orDefault(fields.offsetAz, "0"), -10, 10, "方位の指向誤差は -10 から 10 までの度で入れてください",
               request.offsetAzimuthDeg);
    check.read(orDefault(fields.offsetEl, "0"), -10, 10, "仰角の指向誤差は -10 から 10 までの度で入れてください",
               request.offsetElevationDeg);
    return check.problem;
}

// Two passes are needed because readRotatorChoice leaves the park unread. In the second the empty
// fields give offsets of 0, so only the park's own texts can fail there.
std::optional<CheckMessage> checkRotatorSettings(const RotatorSettings &texts)
{
    const Outcome<RotatorChoice> choice = readRotatorChoice(texts);
    if (const auto *message = std::get_if<CheckMessage>(&choice))
        return *message;
    PointingRequest park;
    park.kind = TargetKind::Park;
    return readTargetFields({}, std::get<RotatorChoice>(choice), park);
}

// stopRequested and read are left unset for the caller to add. With a deadline of 0, pointAt works
// it out: a 90 degree turn at 2 degrees a second gets 10 + 1.5 * 90 / 2 = 77.5 s.
PointingSettings pointingSettings(const RotatorChoice &choice, std::chrono::milliseconds deadline)
{
    PointingSettings settings;
    settings.toleranceDeg = choice.toleranceDeg;
    settings.deadline = deadline;
    settings.slewDegPerS = choice.slewDegPerS;
    return settings;
}

std::string positionLine(const char *what, const RotatorPosition &position)
{
    char line[64];
    std::snprintf(line, sizeof line, "%s AZ= %.1f EL= %.1f", what, position.azimuth, position.elevation);
    return line;
}

std::string pointingEnd(const RotatorAddress &address, const PointingOutcome &outcome)
{
    const std::string name = rotatorName(address);
    // An empty label leaves a space before "AZ=", which substr(1) drops.
    const std::string last = outcome.last ? "（最後の位置 " + positionLine("", *outcome.last).substr(1) + "）" : "";
    // Tested before the failure, because a stopped pointing carries a failure text too and would
    // otherwise be told as an error.
    if (outcome.stopped)
        return name + " を止めました" + last;
    if (outcome.failure.empty())
        return {};
    // The rotator's own errors name it already; the pointing's are named here.
    return (outcome.failure.rfind(name, 0) == 0 ? outcome.failure : name + ": " + outcome.failure) + last;
}

RotatorSettings withRotctld(RotatorSettings texts, const std::string &address)
{
    texts.host = address;
    // The port must go, or "pi:4534" would have the old one added behind it; the model must go, or
    // readRotatorChoice would still take the serial branch.
    texts.port = texts.model = texts.device = texts.speed = "";
    return texts;
}
