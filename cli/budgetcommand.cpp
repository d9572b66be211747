// zorvan-calc budget: what the station should measure of the sun, and what its measurement says
// of its gain and its noise.
#include "cli/command.h"

#include "calc/budget.h"
#include "cli/receiveroptions.h"

namespace {

// Builds the two station commands, the budget and the Y factor, as tables of options with
// functions to check and calculate. The option tables point into a state object on the heap; the
// command line writes the option texts there, and `calculate` later copies them into the fields of
// the calculation. Texts are handed on as they were typed, and an option left out travels as
// nothing rather than as a text. Conflicting pairs are refused first, then `usageProblem` looks
// for what is missing, and `calculate` runs only when both are satisfied.
struct BudgetState
{
    std::string freq;
    // Held as one member because readReceiver takes the receiver's texts together; the option
    // table still points at its members one by one.
    ReceiverOptions receiver;
    std::string fd, q, bw10, flux, measured, groundY, bandwidth, integration, fluxError;
};

} // namespace

Command budgetCommand()
{
    Command command;
    command.name = "budget";
    // Written by hand, not derived from the options or the conflicts, so a changed option must be
    // changed here too. The Japanese placeholders are turned into English for the manual page by a
    // list in commandline.cpp; a new one needs an entry there.
    command.synopses
        = {"--freq MHz (--diameter MM [--efficiency %] | --gain DBI [--diameter MM]) (--tsys K | --nf DB "
           "[--loss DB] [--tsky K] [--tground K] [--fd 値 (--q 値 | --bw10 度)]) --flux SFU [--measured DB] "
           "[--ground-y DB] [--bandwidth HZ --integration 秒] [--flux-error %]"};
    command.summary
        = "局の予算: パラボラと受信機とその日のフラックスから太陽雑音と G/T を予測し、測った太陽雑音や地面と空の比から"
          "利得と雑音温度を分けて求めます（正確な定数で）";
    command.englishSummary
        = "The station's budget: from the dish, the receiver and the day's flux, predicts the sun noise and the G/T; from a measured sun noise or the ground-to-sky ratio, tells the gain and the noise temperature apart (with exact constants)";
    // A whole T_sys takes the place of its parts, a gain that of the efficiency: a part given
    // beside it would be passed over.
    command.conflicts = {{"tsys", "nf"},      {"tsys", "loss"}, {"tsys", "tsky"},
                         {"tsys", "tground"}, {"q", "bw10"},    {"gain", "efficiency"}};
    // Must come before the option table, which takes addresses inside this state. The Command may
    // be copied or returned afterwards: its copies share the one state, so the addresses stay
    // good.
    const auto s = commandState<BudgetState>(command);
    // The two trailing values are `flag` and `required`. `required` only keeps the start text out
    // of the help; `usageProblem` below is what insists on the option. The order matters as well,
    // since a conversion error is traced to its option by walking this list.
    command.options = {
        {"freq", "周波数 MHz（1 から 1000000）", "frequency, MHz (1 to 1000000)", &s->freq, false, true},
        {"diameter", "パラボラの直径 mm（波長の 3 倍以上）", "the dish's diameter, mm (3 wavelengths or more)",
         &s->receiver.diameter},
        {"efficiency", "開口効率 %（省略すると 55）", "aperture efficiency, % (55 when left out)",
         &s->receiver.efficiency},
        {"gain", "アンテナの利得 dBi（八木アンテナなど。直径とともにあれば効率も）",
         "the antenna's gain, dBi (a Yagi, say; with a diameter, the efficiency too)", &s->receiver.gain},
        {"tsys", "システム雑音温度 K", "system noise temperature, K", &s->receiver.tsys},
        {"nf", "前置増幅器の雑音指数 dB", "the preamplifier's noise figure, dB", &s->receiver.nf},
        {"loss", "前置増幅器までの給電線の損失 dB（290 K で）",
         "the feed line's loss before the preamplifier, dB (at 290 K)", &s->receiver.loss},
        {"tsky", "空の温度 K（省略すると 2.725 + 25.2·(f/408)^-2.75）",
         "the sky's temperature, K (2.725 + 25.2·(f/408)^-2.75 when left out)", &s->receiver.tsky},
        {"tground", "スピルオーバーが見る地面の温度 K（省略すると一次放射器から、なければ 15）",
         "the temperature of the ground that the spillover sees, K (from the feed when left out, else 15)",
         &s->receiver.tground},
        {"fd", "一次放射器のモデルに使う f/D", "the f/D for the feed's model", &s->fd},
        {"q", "一次放射器の cos^q の q", "the q of the feed's cos^q pattern", &s->q},
        {"bw10", "一次放射器の -10 dB ビーム幅 度", "the feed's -10 dB beamwidth, degrees", &s->bw10},
        {"flux", "ソーラーフラックス sfu", "solar flux, sfu", &s->flux, false, true},
        {"measured", "測った太陽雑音 dB", "the measured sun noise, dB", &s->measured},
        {"ground-y", "冷たい空から地面（290 K）に向けたときの雑音の上昇 dB（0.01 から 60）",
         "the rise in noise from the cold sky to the ground (290 K), dB (0.01 to 60)", &s->groundY},
        {"bandwidth", "雑音計の帯域幅 Hz（1 以上）", "the noise meter's bandwidth, Hz (1 or more)", &s->bandwidth},
        {"integration", "雑音計の積分時間 秒（0.001 以上）", "the noise meter's integration time, s (0.001 or more)",
         &s->integration},
        {"flux-error", "フラックスの相対誤差 %（省略すると 5）", "the flux's relative error, % (5 when left out)",
         &s->fluxError},
    };
    // Captures the shared pointer by value, so the texts it reads are those the options were
    // parsed into.
    command.calculate = [s](CommandRun &run) -> Outcome<ReportLines> {
        BudgetFields fields;
        // Taken without asking whether it was given, as is the flux below: `usageProblem` has
        // already refused a run that lacks either.
        fields.mhz = s->freq;
        readReceiver(run, s->receiver, fields);
        // From here on, what counts is whether the option was given, not what its text is: "--fd="
        // passes on an empty text, while no --fd at all passes on nothing.
        fields.fd = run.ifGiven("fd", s->fd);
        fields.q = run.ifGiven("q", s->q);
        fields.bw10 = run.ifGiven("bw10", s->bw10);
        fields.fluxSfu = s->flux;
        fields.measuredDb = run.ifGiven("measured", s->measured);
        fields.groundYDb = run.ifGiven("ground-y", s->groundY);
        fields.bandwidthHz = run.ifGiven("bandwidth", s->bandwidth);
        fields.integrationS = run.ifGiven("integration", s->integration);
        fields.fluxErrorPercent = run.ifGiven("flux-error", s->fluxError);
        const Outcome<BudgetResult> outcome = calculateBudget(fields);
        // A failed check goes on as its message alone; otherwise only the lines of the result are
        // handed over for printing.
        if (const auto *message = std::get_if<CheckMessage>(&outcome))
            return *message;
        return std::get<BudgetResult>(outcome).lines;
    };
    // Reports the first problem it finds, so with nothing given the user hears of --freq before
    // --flux. The returns all build a std::string because the lambda's type is deduced from them.
    command.usageProblem = [](const std::set<std::string> &given) {
        for (const char *needed : {"freq", "flux"}) {
            if (!given.count(needed))
                return "--" + std::string(needed) + " を入れてください";
        }
        // The feed's model needs two numbers, f/D and one measure of the pattern. This loop
        // refuses a pattern without --fd, and the test after it refuses --fd without a pattern.
        // --q and --bw10 together were already refused as a conflict.
        for (const char *feed : {"q", "bw10"}) {
            if (given.count(feed) && !given.count("fd"))
                return "--" + std::string(feed) + " は --fd と一緒に使います";
        }
        if (given.count("fd") && !given.count("q") && !given.count("bw10"))
            return std::string("--fd は --q か --bw10 と一緒に使います");
        return std::string();
    };
    return command;
}

Command yFactorCommand()
{
    // Local to the function, as nothing outside names the type; the state itself lives on through
    // the shared pointer.
    struct YState
    {
        std::string hot, enr, cold, y;
    };
    Command command;
    command.name = "yfactor";
    command.synopses = {"(--hot K | --enr DB) [--cold K] --y DB"};
    command.summary = "高温と低温（雑音源か 290 K と冷たい負荷）の Y 係数から、受信機の雑音温度と雑音指数を求めます";
    command.englishSummary
        = "The receiver's noise temperature and noise figure from the Y factor of a hot and a cold load (a noise source, or 290 K and a cold load)";
    command.conflicts = {{"hot", "enr"}};
    const auto s = commandState<YState>(command);
    command.options = {
        {"hot", "高温側の温度 K", "the hot load's temperature, K", &s->hot},
        {"enr", "雑音源の ENR dB（高温側 290·(1 + 10^(ENR/10)) K）",
         "the noise source's ENR, dB (the hot load at 290·(1 + 10^(ENR/10)) K)", &s->enr},
        {"cold", "低温側の温度 K（省略すると 290）", "the cold load's temperature, K (290 when left out)", &s->cold},
        {"y", "高温と低温の出力の比 dB（0.01 から 60）", "the ratio of the hot to the cold output, dB (0.01 to 60)",
         &s->y, false, true},
    };
    command.calculate = [s](CommandRun &run) -> Outcome<ReportLines> {
        YFactorFields fields;
        // `hot` and `enr` are two ways to state the same temperature. The conflict above keeps
        // them from arriving together, and the one left out arrives as nothing.
        fields.hotK = run.isGiven("hot") ? std::optional(s->hot) : std::nullopt;
        fields.enrDb = run.isGiven("enr") ? std::optional(s->enr) : std::nullopt;
        fields.coldK = run.isGiven("cold") ? std::optional(s->cold) : std::nullopt;
        fields.yDb = s->y;
        // The calculation's outcome is returned as it stands, message or lines, with no unpacking
        // as in the budget.
        return calculateYFactor(fields);
    };
    command.usageProblem = [](const std::set<std::string> &given) {
        return given.count("y") ? std::string() : std::string("--y を入れてください");
    };
    return command;
}
