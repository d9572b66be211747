// The budget's fields, checks and report.
#include "calc/budget.h"

#include "calc/feedefficiency.h"
#include "calc/fieldnumber.h"
#include "calc/gtseries.h"
#include "calc/modelrange.h"

#include "physics/feed.h"
#include "physics/radio.h"
#include "runtime/formatting.h"

#include <cmath>

namespace {

using Problem = std::optional<CheckMessage>;

// Follows an efficiency above 100 % as a further report line, for the sun alone and for the sun
// with the ground; the figures stay.
constexpr const char *kMoreThanTheDish = "開口効率が 100 % を超え、入力が合いません: 太陽雑音（--measured）、"
                                         "フラックス（--flux）、直径（--diameter）を確かめてください";

} // namespace

// The first field that fails returns at once, so a user sees one message at a time. The frequency
// is read first because the check of the dish's size needs it. The flag after the two bounds says
// whether the lower bound itself is accepted: 0 is refused for a diameter but accepted for a loss.
Outcome<BudgetInputs> readBudgetStation(const BudgetFields &f)
{
    BudgetInputs in;
    // Reused for several fields. The defaults below count on readNumberIn emptying it for a field
    // not given; a number left from the field before would be taken in place of the default.
    std::optional<double> value;
    // Below a megahertz neither the sky's model nor a dish means anything.
    if (Problem p = readNumberIn(f.mhz, 1, 1e6, true, "周波数は MHz で 1 から 1000000 までの数にしてください", in.mhz))
        return *p;
    if (Problem p
        = readNumberIn(f.diameterMm, 0, 1e6, false, "直径は mm で 0 より大きく 1000000 までの数にしてください", value))
        return *p;
    if (value) {
        if (const std::optional<std::string> small = dishTooSmall(*value, in.mhz))
            return CheckMessage{*small};
        // Millimetres to metres: 3000 becomes 3.0.
        in.diameterM = *value / 1000;
    }
    if (Problem p
        = readNumberIn(f.efficiency, 0, 100, false, "開口効率は 0 % より大きく 100 % までの数にしてください", value))
        return *p;
    in.efficiency = value.value_or(55) / 100;
    if (Problem p
        = readNumberIn(f.gainDbi, -30, 100, true, "利得は dBi で -30 から 100 までの数にしてください", in.gainDbi))
        return *p;
    if (!in.diameterM && !in.gainDbi)
        return CheckMessage{"パラボラの直径（--diameter）か利得（--gain）を入れてください"};
    if (Problem p = readNumberIn(f.systemK, 0, 1e7, false,
                                 "システム雑音温度は K で 0 より大きく 10000000 までの数にしてください", in.systemK))
        return *p;
    // Held apart from in.noiseFigureDb so that a typed 0 dB, a valid noise figure, still differs
    // from a field not given; after value_or(0) the two look alike.
    std::optional<double> noiseFigure;
    if (Problem p
        = readNumberIn(f.noiseFigureDb, 0, 30, true, "雑音指数は dB で 0 から 30 までの数にしてください", noiseFigure))
        return *p;
    if (!in.systemK && !noiseFigure)
        return CheckMessage{"システム雑音温度（--tsys）か受信機の雑音指数（--nf）を入れてください"};
    in.noiseFigureDb = noiseFigure.value_or(0);
    if (Problem p = readNumberIn(f.lossDb, 0, 30, true, "給電線の損失は dB で 0 から 30 までの数にしてください", value))
        return *p;
    in.lossDb = value.value_or(0);
    if (Problem p
        = readNumberIn(f.skyK, 0, 1e6, true, "空の温度は K で 0 から 1000000 までの数にしてください", in.skyK))
        return *p;
    if (Problem p = readNumberIn(f.groundK, 0, 1e4, true,
                                 "地面からの雑音温度は K で 0 から 10000 までの数にしてください", in.groundK))
        return *p;
    // Without f/D the feed is not looked at, even if q or the beamwidth was typed. Where q is
    // given the beamwidth is withheld, so q wins.
    if (f.fd) {
        const Outcome<FeedModel> feed = readFeedModel(*f.fd, f.q, f.q ? std::nullopt : f.bw10);
        if (const auto *message = std::get_if<CheckMessage>(&feed))
            return *message;
        in.spillover = feedEfficiency(std::get<FeedModel>(feed).q, std::get<FeedModel>(feed).fd).spillover;
    }
    in.sunDiameterDeg = f.sunDiameterDeg;
    return in;
}

// Runs from checks to model to report: the station's fields, the flux and the measurements,
// stationBudget, then the lines. A refusal at any stage returns its message in place of the
// result.
Outcome<BudgetResult> calculateBudget(const BudgetFields &f)
{
    const Outcome<BudgetInputs> station = readBudgetStation(f);
    if (const auto *message = std::get_if<CheckMessage>(&station))
        return *message;
    BudgetInputs in = std::get<BudgetInputs>(station);
    std::optional<double> value;
    if (Problem p
        = readNumberIn(f.fluxSfu, 0, 1e8, false,
                       "ソーラーフラックスは sfu で 0 より大きく 100000000 までの数にしてください", in.fluxSfu))
        return *p;
    if (Problem p = readNumberIn(f.measuredDb, 0, 60, false,
                                 "測った太陽雑音は dB で 0 より大きく 60 までの数にしてください", in.measuredDb))
        return *p;
    // The G/T page's own figure, while the field still shows it, rather than its two decimals.
    if (const std::optional<double> figure = figureStillShown(f.measuredDb.value_or(""), f.measuredFigure))
        in.measuredDb = figure;
    if (Problem p = readNumberIn(f.groundYDb, 0.01, 60, true,
                                 "地面と冷たい空の比は dB で 0.01 から 60 までの数にしてください", in.groundYDb))
        return *p;
    // What a radiometer can be: a hertz of band at least, a millisecond of integration.
    if (Problem p = readNumberIn(f.bandwidthHz, 1, 1e12, true, "帯域幅は Hz で 1 から 10¹² までの数にしてください",
                                 in.bandwidthHz))
        return *p;
    if (Problem p = readNumberIn(f.integrationS, 0.001, 1e6, true,
                                 "積分時間は秒で 0.001 から 1000000 までの数にしてください", in.integrationS))
        return *p;
    // Both or neither may be given: a radiometer's spread depends on the product of bandwidth and
    // time, so one alone says nothing.
    if (in.bandwidthHz.has_value() != in.integrationS.has_value())
        return CheckMessage{"確かさには帯域幅（--bandwidth）と積分時間（--integration）の両方を入れてください"};
    if (Problem p = readNumberIn(f.fluxErrorPercent, 0, 100, true,
                                 "フラックスの誤差は 0 % から 100 % までの数にしてください", value))
        return *p;
    in.fluxError = value.value_or(5) / 100;

    // The references b and lines point into this object, so it must stay in place until the
    // return.
    BudgetResult result{in, stationBudget(in), {}};
    const Budget &b = result.budget;
    // The system temperature found from ground and cold sky includes the sky's own noise, so at or
    // below the sky nothing positive is left for the receiver. The negated comparison also refuses
    // a NaN.
    if (b.groundSystemK && !(*b.groundSystemK > b.skyK))
        return CheckMessage{
            "この地面と冷たい空の比では受信機の雑音温度が負になります（比が大きすぎるか、空の温度が高すぎます）"};
    ReportLines &lines = result.lines;
    lines.push_back("Усил " + twoDecimals(decibels(b.gain)) + " dbi");
    if (b.beamwidthDeg)
        lines.push_back("Уг.3дБ " + twoDecimals(*b.beamwidthDeg) + " гр");
    lines.push_back("K " + fixedDecimals(b.sunSizeK, 3));
    lines.push_back("Tнеба " + oneDecimal(b.skyK) + " K");
    lines.push_back("Tземли " + oneDecimal(b.groundK) + " K");
    lines.push_back("Tсист " + oneDecimal(b.system.totalK) + " K");
    lines.push_back("G/T " + twoDecimals(b.gtDb) + " db/k");
    lines.push_back("Tсолнца " + oneDecimal(b.sunK) + " K");
    lines.push_back("Шум Солнца " + twoDecimals(b.sunNoiseDb) + " db");
    if (b.measured) {
        lines.push_back("Измерено " + twoDecimals(*in.measuredDb) + " db");
        lines.push_back("G/T изм. " + twoDecimals(b.measured->gtDb) + " db/k");
        lines.push_back("Разница " + twoDecimals(b.measured->differenceDb) + " db");
        // Each input plausible, together no dish: the figures stand, with the word that they disagree.
        if (in.diameterM) {
            // A station known by its gain alone has no area to compare with, hence the diameter. A
            // ratio of 1.08 prints as 108.0 % and draws the warning.
            lines.push_back("КИП по измерению " + oneDecimal(b.measured->efficiency * 100) + " %");
            if (b.measured->efficiency > 1)
                lines.push_back(kMoreThanTheDish);
        }
        lines.push_back("Tсист по измерению " + oneDecimal(b.measured->systemK) + " K");
        // Sky and ground are parts of the system temperature, so it cannot lie below their sum:
        // with 10 K of sky and 30 K of ground, a measured 35 K adds this line to the report.
        if (b.measured->systemK < b.skyK + b.groundK)
            lines.push_back("測った太陽雑音では Tсист が空と地面の " + oneDecimal(b.skyK + b.groundK)
                            + " K より低くなります: 太陽雑音（--measured）かフラックス（--flux）を確かめてください");
    }
    if (b.groundSystemK) {
        lines.push_back("Tсист по земле " + oneDecimal(*b.groundSystemK) + " K");
        if (b.sunAndGroundEfficiency) {
            lines.push_back("КИП по Солнцу и земле " + oneDecimal(*b.sunAndGroundEfficiency * 100) + " %");
            if (*b.sunAndGroundEfficiency > 1)
                lines.push_back(kMoreThanTheDish);
        }
    }
    if (b.accuracy)
        lines.push_back("Точность " + intervalText({b.accuracy->minus, b.accuracy->plus}) + " db");
    if (std::optional<CheckMessage> problem = unprintableFigures(lines))
        return *problem;
    return result;
}

Outcome<ReportLines> calculateYFactor(const YFactorFields &f)
{
    double hot = 0;
    // A typed temperature wins over the ENR, which is then neither read nor checked.
    if (f.hotK) {
        if (Problem p = readNumberIn(*f.hotK, 0, 1e7, false,
                                     "高温側の温度は K で 0 より大きく 10000000 までの数にしてください", hot))
            return *p;
    } else if (f.enrDb) {
        double enr = 0;
        if (Problem p
            = readNumberIn(*f.enrDb, -10, 60, true, "雑音源の ENR は dB で -10 から 60 までの数にしてください", enr))
            return *p;
        hot = hotOfEnrK(enr);
    } else {
        return CheckMessage{"高温側は --hot（K）か --enr（dB）で入れてください"};
    }
    std::optional<double> cold;
    if (Problem p
        = readNumberIn(f.coldK, 0, 1e7, true, "低温側の温度は K で 0 から 10000000 までの数にしてください", cold))
        return *p;
    const double coldK = cold.value_or(290);
    // Equal temperatures are refused too, since both loads would then give the same output. The
    // negated form also catches a NaN.
    if (!(hot > coldK))
        return CheckMessage{"高温側の温度は低温側より高くしてください"};
    double yDb = 0;
    // Below a hundredth of a dB the two outputs are one reading's spread apart.
    if (Problem p = readNumberIn(f.yDb, 0.01, 60, true,
                                 "Y は dB で 0.01 から 60 までの数にしてください（Y ≤ 1 は測れていません）", yDb))
        return *p;
    // The receiver adds the same noise to both loads, so the measured ratio can at most equal hot
    // over cold. With 373 K against 290 K that is 1.286, or 1.09 dB, and a Y of 1.2 dB is refused
    // below as a negative temperature. Exactly 0 K passes.
    const double receiverK = yFactorTemperatureK(hot, coldK, yDb);
    if (!(receiverK >= 0))
        return CheckMessage{"この Y では受信機の雑音温度が負になります（Y が高温側と低温側の比より大きすぎます）"};
    const ReportLines lines{"Tпр " + oneDecimal(receiverK) + " K",
                            "Кш " + twoDecimals(noiseFigureOfTemperatureDb(receiverK)) + " db"};
    if (std::optional<CheckMessage> problem = unprintableFigures(lines))
        return *problem;
    return lines;
}
