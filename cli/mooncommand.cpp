// zorvan-calc moon: the moon for the station, and with its dish and receiver its noise and the
// own echo.
#include "cli/command.h"

#include "calc/moon.h"
#include "calc/utctime.h"
#include "cli/receiveroptions.h"

namespace {

// Gathers the options of the moon command as text, moves those given into MoonFields and lets
// calculateMoon do the checking and the sums. Both lambdas work with the same option names:
// usageProblem refuses options that lack the one they depend on, and calculate then fills the
// fields in one pass. A CheckMessage from the calculation is returned in place of the report
// lines.
struct MoonState
{
    std::string locator, time, freq;
    ReceiverOptions receiver;
    std::string power, txLoss, bandwidth, measured;
};

} // namespace

Command moonCommand()
{
    Command command;
    command.name = "moon";
    command.synopses = {"--locator LOC [--time 時刻] [--freq MHz] [--diameter MM [--gain DBI | --efficiency %] "
                        "(--tsys K | --nf DB [--loss DB] [--tsky K] [--tground K])] "
                        "[--power W [--tx-loss DB] [--bandwidth HZ]] [--measured DB]"};
    command.summary = "月の仰角と方位、距離、視直径、EME の伝搬損失と自分のエコーのドップラー。パラボラと受信機が"
                      "あれば月の雑音、送信電力があればエコーの S/N も求めます";
    // These pairs are two ways to state one quantity: the system noise directly or through the
    // noise figure, and the antenna as a gain or as an efficiency.
    command.conflicts = {{"tsys", "nf"}, {"gain", "efficiency"}};
    const auto s = commandState<MoonState>(command);
    command.options = {
        {"locator", "局のメイデンヘッド・ロケーター", &s->locator, false, true},
        {"time", "時刻 UTC（2025-02-16T10:00Z か 2025-02-16T10:00:30Z、省略すると今）", &s->time},
        {"freq", "周波数 MHz（省略すると 1296）", &s->freq},
        {"diameter", "パラボラの直径 mm", &s->receiver.diameter},
        {"gain", "アンテナの利得 dBi", &s->receiver.gain},
        {"efficiency", "開口効率 %（省略すると 55）", &s->receiver.efficiency},
        {"tsys", "システム雑音温度 K", &s->receiver.tsys},
        {"nf", "前置増幅器の雑音指数 dB", &s->receiver.nf},
        {"loss", "前置増幅器までの給電線の損失 dB", &s->receiver.loss},
        {"tsky", "空の温度 K", &s->receiver.tsky},
        {"tground", "地面からの雑音温度 K", &s->receiver.tground},
        {"power", "送信電力 W", &s->power},
        {"tx-loss", "送信側の給電線の損失 dB", &s->txLoss},
        {"bandwidth", "エコーを受ける帯域幅 Hz（省略すると 50）", &s->bandwidth},
        {"measured", "測った月の雑音 dB", &s->measured},
    };
    command.calculate = [s](CommandRun &run) -> Outcome<ReportLines> {
        MoonFields fields;
        fields.locator = s->locator;
        // ifGiven looks at whether the option was on the command line, so an omitted time or
        // frequency is told apart from an empty text.
        fields.time = run.ifGiven("time", s->time);
        fields.mhz = run.ifGiven("freq", s->freq);
        // The diameter decides whether there is a station at all. Without it fields.station is
        // left unset, which is why usageProblem ties each of the other receiver options to
        // --diameter: their values would otherwise be dropped here in silence.
        if (run.isGiven("diameter")) {
            BudgetFields station;
            readReceiver(run, s->receiver, station);
            fields.station = station;
        }
        fields.powerW = run.ifGiven("power", s->power);
        fields.txLossDb = run.ifGiven("tx-loss", s->txLoss);
        fields.bandwidthHz = run.ifGiven("bandwidth", s->bandwidth);
        fields.measuredDb = run.ifGiven("measured", s->measured);
        // The clock is read here and passed in, so the calculation gets its present time as an
        // argument.
        const Outcome<MoonResult> outcome = calculateMoon(fields, utcNowToTheSecond());
        if (const auto *message = std::get_if<CheckMessage>(&outcome))
            return *message;
        return std::get<MoonResult>(outcome).lines;
    };
    command.usageProblem = [](const std::set<std::string> &given) {
        if (!given.count("locator"))
            return std::string("--locator を入れてください");
        // The names must match the option table letter for letter. For example, --nf 0.5 without
        // --diameter stops at "nf" and the message names --nf; the first name that fails is the
        // one reported.
        for (const char *dishPart : {"gain", "efficiency", "tsys", "nf", "loss", "tsky", "tground"}) {
            if (given.count(dishPart) && !given.count("diameter"))
                return "--" + std::string(dishPart) + " は --diameter と一緒に使います";
        }
        // Loss and bandwidth describe the echo, which needs a transmit power.
        for (const char *echoPart : {"tx-loss", "bandwidth"}) {
            if (given.count(echoPart) && !given.count("power"))
                return "--" + std::string(echoPart) + " は --power と一緒に使います";
        }
        return std::string();
    };
    return command;
}
