// The noise meter's report.
#include "calc/noisemeter.h"

#include "calc/fieldnumber.h"
#include "calc/gtrecord.h"
#include "calc/maidenhead.h"
#include "calc/utctime.h"
#include "physics/constants.h"
#include "physics/sundrift.h"
#include "physics/sunposition.h"
#include "runtime/conversions.h"
#include "runtime/formatting.h"

#include <cmath>
#include <cstdio>

namespace {

// "T0-T1": two numbers, the first below the second.
std::optional<std::pair<double, double>> readSpan(const std::string &text)
{
    // The search starts at the second character, so a leading minus belongs to the first number:
    // "-5-10" is −5 and 10.
    const std::size_t dash = text.find('-', 1);
    if (dash == std::string::npos)
        return std::nullopt;
    const std::optional<double> from = floatWithin(text.substr(0, dash), -1e12, 1e12, true);
    const std::optional<double> to = floatWithin(text.substr(dash + 1), -1e12, 1e12, true);
    // Written as a negated "less than", which refuses equal ends such as "10-10" along with
    // reversed ones.
    if (!from || !to || !(*from < *to))
        return std::nullopt;
    return std::pair{*from, *to};
}

// These lines warn without refusing: the figures above them are still printed.
void addFlags(ReportLines &lines, bool clipped, bool silent)
{
    if (clipped)
        lines.push_back("Перегрузка: отсчёты на полной шкале, цифра неверна");
    if (silent)
        lines.push_back("Тишина: цифровой ноль, цифра неверна");
}

// The radiometer's check on the cold sky: the readings' spread against 1/√(B·τ).
void addStability(ReportLines &lines, const NoiseRecording &recording, const PowerStretch &cold)
{
    // At a bandwidth of 2400 Hz and intervals of 0.5 s, 1/√1200 is about 0.029, printed as 2.89 %.
    // A measured spread well above this means more than receiver noise is moving the level.
    const double expected = radiometerSpread(recording.bandwidthHz, recording.intervalS);
    lines.push_back("Разброс " + twoDecimals(cold.relativeSpread * 100) + " %, по радиометру "
                    + twoDecimals(expected * 100) + " % (1/√(Bτ))");
}

} // namespace

Outcome<NoiseSettings> readNoiseSettings(const std::optional<std::string> &intervalS,
                                         const std::optional<std::string> &band)
{
    NoiseSettings settings;
    if (intervalS) {
        if (std::optional<CheckMessage> problem = readNumberIn(
                *intervalS, 0.1, 10, true, "区間は秒で 0.1 から 10 までの数にしてください", settings.intervalS))
            return *problem;
    }
    if (band) {
        const std::optional<std::pair<double, double>> span = readSpan(*band);
        // readSpan lets negative numbers through, so a lower edge below 0 Hz is refused here; 0
        // itself is allowed.
        if (!span || span->first < 0)
            return CheckMessage{"帯域は 300-2700 のように Hz で下端と上端を入れてください"};
        settings.band = AudioBand{span->first, span->second};
    }
    return settings;
}

// Summary returns early, Marked and Steps share one report built from the answer's steps, and
// Drift is what remains at the end. Any message returned drops the lines and notes gathered so
// far.
Outcome<NoiseAnswer> answerNoise(const NoiseRecording &recording, const NoiseQuestion &question)
{
    NoiseAnswer answer;
    ReportLines &lines = answer.lines;
    const std::vector<PowerReading> &readings = recording.readings;
    std::optional<UtcTime> start;
    if (question.start) {
        // Read before the mode is looked at, so an unreadable start is refused even in a mode that
        // makes no use of it.
        start = readReadingTime(*question.start);
        if (!start)
            return CheckMessage{
                "録音の始まりは 2025-02-16T10:00:00Z のように UTC で、1900 年から 2199 年までの時刻を入れてください"};
    }
    // Dereferences the start, so it may be called only where one was given. Seconds are rounded to
    // whole ones: 12.6 s after the start becomes 13.
    const auto timeAt = [&](double seconds) { return utcFromUnixSeconds(unixSeconds(*start) + std::llround(seconds)); };

    if (std::optional<std::string> note = truncationNote(recording))
        answer.notes.push_back(*note);

    if (question.mode == NoiseMode::Summary) {
        bool clipped = false;
        bool silent = false;
        double sum = 0;
        for (const PowerReading &r : readings) {
            // Powers are averaged as ratios, not in decibels: readings of 0 and 10 db average to
            // 5.5, which is 7.40 db and not 5.
            sum += std::pow(10.0, r.powerDb / 10);
            clipped = clipped || r.clipped;
            silent = silent || r.silent;
        }
        lines.push_back("Запись " + fixedDecimals(double(readings.size()) * recording.intervalS, 1) + " с, отсчётов "
                        + std::to_string(readings.size()) + " по " + twoDecimals(recording.intervalS) + " с");
        lines.push_back("Уровень " + twoDecimals(10 * std::log10(sum / double(readings.size()))) + " db");
        addFlags(lines, clipped, silent);
        return answer;
    }

    if (question.mode == NoiseMode::Marked || question.mode == NoiseMode::Steps) {
        if (question.mode == NoiseMode::Marked) {
            const auto cold = readSpan(question.cold);
            const auto sun = readSpan(question.sun);
            if (!cold || !sun)
                return CheckMessage{"冷たい空と太陽の区間は 10-40 のように秒で始まりと終わりを入れてください"};
            // Both stretches must hold at least one reading, because the step is formed from their
            // two levels.
            const std::optional<PowerStretch> c = stretchOf(readings, cold->first, cold->second);
            const std::optional<PowerStretch> s = stretchOf(readings, sun->first, sun->second);
            if (!c || !s)
                return CheckMessage{"区間に読み取りがありません: 録音の長さの中で選んでください"};
            const double length = double(readings.size()) * recording.intervalS;
            for (const auto &[what, span] : {std::pair{"冷たい空", *cold}, std::pair{"太陽", *sun}}) {
                // A stretch that runs past an end is still used for the readings it holds, so this
                // adds a note and does not refuse.
                if (span.first < 0 || span.second > length)
                    answer.notes.push_back(std::string(what) + "の区間 " + fixedDecimals(span.first, 1) + "-"
                                           + fixedDecimals(span.second, 1) + " 秒は録音（0-" + fixedDecimals(length, 1)
                                           + " 秒）の外にはみ出しています: 中の読み取りだけを使います");
            }
            answer.steps.push_back(stepBetween(*c, *s));
        } else {
            answer.steps = findSteps(readings);
            // Together with the single step pushed for marked stretches, this refusal guarantees
            // that the list is not empty when its front is read below.
            if (answer.steps.empty())
                return CheckMessage{
                    "冷たい空と太陽の段差が見つかりません（読み取りの雑音より大きな平均の変化がありません）"};
        }
        for (const NoiseStep &step : answer.steps) {
            lines.push_back("Холод " + twoDecimals(step.cold.powerDb) + " db");
            lines.push_back("Солнце " + twoDecimals(step.sun.powerDb) + " db");
            lines.push_back("Шум Солнца " + twoDecimals(step.sunNoiseDb) + " ± " + twoDecimals(step.sunNoiseErrorDb)
                            + " db");
            // The reading is timed at the middle of its sun stretch: one from 60 to 100 s is
            // placed 80 s after the start. Without a start it carries no time.
            answer.seriesReadings.push_back(measuredSunNoise(
                step.sunNoiseDb, start ? std::optional(timeAt((step.sun.fromS + step.sun.toS) / 2)) : std::nullopt));
        }
        // The check uses the first step's cold stretch alone, even where several steps were found.
        addStability(lines, recording, answer.steps.front().cold);
        bool clipped = false;
        bool silent = false;
        for (const NoiseStep &step : answer.steps) {
            // Only the stretches that entered the figures count here; clipping elsewhere in the
            // recording does not raise the warning in these modes.
            clipped = clipped || step.cold.clipped || step.sun.clipped;
            silent = silent || step.cold.silent || step.sun.silent;
        }
        addFlags(lines, clipped, silent);
        return answer;
    }

    const DriftOutcome found = fitDrift(readings);
    answer.drift = found.fit;
    // Each reason for finding no drift returns its own message, so the code after the switch runs
    // only for None and dereferences the fit on that ground. A new reason needs its own case here.
    switch (found.why) {
    case NoDrift::None:
        break;
    case NoDrift::NoPeak:
        return CheckMessage{"太陽が通り過ぎる山が見つかりません（録音の中に、まわりより高い山がありません）"};
    case NoDrift::WithinTheNoise:
        return CheckMessage{"太陽が通り過ぎる山が見つかりません（山が読み取りの雑音の 5 倍に届きません）"};
    case NoDrift::TooNarrow:
        return CheckMessage{"太陽が通り過ぎる山が見つかりません（山の幅が区間の 3 つ分より狭く、雑音のとがりです）"};
    case NoDrift::TooWide:
        return CheckMessage{
            "太陽が通り過ぎる山が見つかりません（山の幅が録音の半分より広く、山の両側が録音にありません）"};
    case NoDrift::NotAGaussian:
        return CheckMessage{"太陽が通り過ぎる山が見つかりません（読み取りがガウス曲線に沿わず、段差か乱れです）"};
    }
    const DriftFit &drift = *answer.drift;
    lines.push_back("Пик " + twoDecimals(drift.peakDb) + " db в " + fixedDecimals(drift.peakTimeS, 1) + " с");
    lines.push_back("Ширина " + fixedDecimals(drift.widthS, 1) + " с");
    // The beamwidth and the pointing error need the sun's position, hence both a place and a clock
    // time. With either absent the report has just the peak and the width.
    if (question.locator && start) {
        std::string locator;
        if (std::optional<CheckMessage> problem = readLocator(*question.locator, locator))
            return *problem;
        // An empty locator has to be stopped here, since the centre is dereferenced on the next
        // step.
        if (locator.empty())
            return CheckMessage{"局のロケーターを入れてください"};
        const GeoPosition where = *locatorCentre(locator);
        const UtcTime peak = timeAt(drift.peakTimeS);
        // The sun moves 15° an hour in hour angle, cos δ of it across the sky.
        const double declination = sunEquatorial(peak).declination;
        // Seconds of time become degrees across the sky: 480 s is 2.00° at declination 0, but
        // 1.88° at 20°, where the cosine is 0.94.
        const double driftDeg = drift.widthS * 15.0 / 3600 * std::cos(declination * kDegree);
        double sunDeg = kRadioSunDegrees;
        if (std::optional<CheckMessage> problem = readSunSize(question.sunSize.value_or(""), sunDeg))
            return *problem;
        // The drift is the beam convolved with the sun's disc: the disc taken out exactly.
        answer.beamwidthDeg = beamwidthOfDriftDeg(driftDeg, sunDeg);
        // The default aim is the meridian where the sun crosses it: south when its declination is
        // below the station's latitude, otherwise north. At latitude 35 with declination 20 it is
        // 180; at latitude −35 it is 0.
        double aim = declination < where.latitude ? 180 : 0;
        if (question.aimAzimuth) {
            if (std::optional<CheckMessage> problem = readNumberIn(
                    *question.aimAzimuth, 0, 360, true, "アンテナの方位は 0 から 360 までの度で入れてください", aim))
                return *problem;
        }
        // The remainder brings the difference into −180 to 180, so a sun at 359 against an aim of
        // 0 gives −1 and not 359. A positive error means the sun stood clockwise of the aim at the
        // peak.
        answer.azimuthErrorDeg = std::remainder(sunPosition(where, peak).azimuth - aim, 360.0);
        char error[32];
        std::snprintf(error, sizeof error, "%+.2f", *answer.azimuthErrorDeg);
        // A drift narrower than the disc gives no beamwidth, and the report says so; the pointing
        // error does not depend on it and is printed either way.
        if (answer.beamwidthDeg)
            lines.push_back("Уг.3дБ " + twoDecimals(*answer.beamwidthDeg) + " гр (диск Солнца " + twoDecimals(sunDeg)
                            + " гр вычтен)");
        else
            lines.push_back("ドリフトの幅 " + twoDecimals(driftDeg) + "° は太陽の直径 " + twoDecimals(sunDeg)
                            + "° の円板そのものより狭く、ビーム幅が求まりません");
        lines.push_back(std::string("Ошибка AZ ") + error + " гр");
    }
    bool clipped = false;
    bool silent = false;
    // The fit was made over the whole recording, so every reading is checked for the warnings,
    // unlike the steps above.
    for (const PowerReading &r : readings) {
        clipped = clipped || r.clipped;
        silent = silent || r.silent;
    }
    addFlags(lines, clipped, silent);
    return answer;
}

std::optional<std::string> truncationNote(const NoiseRecording &recording)
{
    if (!recording.truncated)
        return std::nullopt;
    // The length is what was actually read, the count of readings times their interval, not what
    // the header promised.
    return "録音のファイルはヘッダーが示すより短く、途中で切れています: 読めた "
           + fixedDecimals(double(recording.readings.size()) * recording.intervalS, 1) + " 秒を使います";
}

std::vector<std::string> noiseCsvLines(const std::vector<PowerReading> &readings)
{
    std::vector<std::string> lines{"time_s,power_db"};
    // Times and levels get three decimals, finer than the report's, and no line ending is added.
    for (const PowerReading &r : readings)
        lines.push_back(fixedDecimals(r.timeS, 3) + "," + fixedDecimals(r.powerDb, 3));
    return lines;
}
