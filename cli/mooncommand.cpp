// zorvan-calc moon: the moon for the station, and with its dish and receiver its noise and the
// own echo.
#include "cli/command.h"

#include "calc/moon.h"
#include "calc/utctime.h"
#include "cli/receiveroptions.h"

namespace {

// Turns the typed options into the fields of one moon calculation and prints the lines it returns.
// The locator is the one option that must be there; the dish with its receiver, and the
// transmitter, are optional groups. usageProblem refuses parts of a group given without the option
// that leads it, --diameter or --power, so that calculate can go by the leading option. All the
// values stay text here, and a bad one comes back as a message in place of the lines.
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
    command.englishSummary
        = "The moon's elevation and azimuth, distance, apparent diameter, EME path loss and the Doppler of one's own echo; with a dish and a receiver, the moon's noise; with a transmitter's power, the echo's S/N";
    // A system temperature already includes what --nf, --loss, --tsky and --tground would build it
    // up from, so giving both would state it twice. Gain and efficiency likewise each settle the
    // antenna's gain for a dish of known size.
    command.conflicts
        = {{"tsys", "nf"}, {"tsys", "loss"}, {"tsys", "tsky"}, {"tsys", "tground"}, {"gain", "efficiency"}};
    const auto s = commandState<MoonState>(command);
    command.options = {
        {"locator", "局のメイデンヘッド・ロケーター", "the station's Maidenhead locator", &s->locator, false, true},
        {"time", "時刻 UTC（2025-02-16T10:00Z か 2025-02-16T10:00:30Z、省略すると今）",
         "the time, UTC (2025-02-16T10:00Z or 2025-02-16T10:00:30Z; now when left out)", &s->time},
        {"freq", "周波数 MHz（省略すると 1296）", "frequency, MHz (1296 when left out)", &s->freq},
        {"diameter", "パラボラの直径 mm（波長の 3 倍以上）", "the dish's diameter, mm (3 wavelengths or more)",
         &s->receiver.diameter},
        {"gain", "アンテナの利得 dBi", "the antenna's gain, dBi", &s->receiver.gain},
        {"efficiency", "開口効率 %（省略すると 55）", "aperture efficiency, % (55 when left out)",
         &s->receiver.efficiency},
        {"tsys", "システム雑音温度 K", "system noise temperature, K", &s->receiver.tsys},
        {"nf", "前置増幅器の雑音指数 dB", "the preamplifier's noise figure, dB", &s->receiver.nf},
        {"loss", "前置増幅器までの給電線の損失 dB", "the feed line's loss before the preamplifier, dB",
         &s->receiver.loss},
        {"tsky", "空の温度 K", "the sky's temperature, K", &s->receiver.tsky},
        {"tground", "地面からの雑音温度 K", "the noise temperature from the ground, K", &s->receiver.tground},
        {"power", "送信電力 W", "the transmitter's power, W", &s->power},
        {"tx-loss", "送信側の給電線の損失 dB", "the transmitting feed line's loss, dB", &s->txLoss},
        {"bandwidth", "エコーを受ける帯域幅 Hz（省略すると 50）",
         "the bandwidth the echo is received in, Hz (50 when left out)", &s->bandwidth},
        {"measured", "測った月の雑音 dB（0.01 から 60）", "the measured moon noise, dB (0.01 to 60)", &s->measured},
    };
    command.calculate = [s](CommandRun &run) -> Outcome<ReportLines> {
        MoonFields fields;
        fields.locator = s->locator;
        fields.time = run.ifGiven("time", s->time);
        // The 1296 MHz default is not set in this file: a frequency left out is passed on as not
        // given.
        fields.mhz = run.ifGiven("freq", s->freq);
        // The station is filled in only when there is a dish. Without --diameter it is left as
        // MoonFields sets it, and the receiver's options are not read at all.
        if (run.isGiven("diameter")) {
            BudgetFields station;
            readReceiver(run, s->receiver, station);
            fields.station = station;
        }
        fields.powerW = run.ifGiven("power", s->power);
        fields.txLossDb = run.ifGiven("tx-loss", s->txLoss);
        fields.bandwidthHz = run.ifGiven("bandwidth", s->bandwidth);
        fields.measuredDb = run.ifGiven("measured", s->measured);
        // The present time is handed over as well, to be used when --time is left out.
        const Outcome<MoonResult> outcome = calculateMoon(fields, utcNowToTheSecond());
        if (const auto *message = std::get_if<CheckMessage>(&outcome))
            return *message;
        return std::get<MoonResult>(outcome).lines;
    };
    command.usageProblem = [](const std::set<std::string> &given) {
        if (!given.count("locator"))
            return std::string("--locator を入れてください");
        // For example, --nf 0.5 without --diameter is refused here; otherwise it would be dropped
        // without a word, since calculate reads the receiver only for a dish.
        for (const char *dishPart : {"gain", "efficiency", "tsys", "nf", "loss", "tsky", "tground"}) {
            if (given.count(dishPart) && !given.count("diameter"))
                return "--" + std::string(dishPart) + " は --diameter と一緒に使います";
        }
        // The loss and the bandwidth belong to the echo, which needs a transmitter's power.
        // --measured is not tied to another option here.
        for (const char *echoPart : {"tx-loss", "bandwidth"}) {
            if (given.count(echoPart) && !given.count("power"))
                return "--" + std::string(echoPart) + " は --power と一緒に使います";
        }
        return std::string();
    };
    return command;
}
