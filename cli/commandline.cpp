// Option parsing and the faces of the calculations on the command line.
#include "cli/commandline.h"

#include "calc/design.h"
#include "calc/dishprofile.h"
#include "calc/existingdish.h"
#include "calc/fluxinterpolation.h"
#include "calc/fluxlist.h"
#include "calc/fluxlistfile.h"
#include "calc/fluxtable.h"
#include "calc/ribcsv.h"
#include "calc/ribtemplate.h"
#include "calc/sunnoise.h"
#include "fetch/fluxdownload.h"
#include "render/drawingformat.h"
#include "render/guisession.h"
#include "render/profiledrawing.h"
#include "render/ribtemplatedrawing.h"
#include "runtime/exceptions.h"
#include "runtime/formatting.h"

#include <QString>

#include <functional>
#include <ostream>
#include <set>
#include <utility>
#include <variant>

namespace {

constexpr const char *kProgram = "zorvan-calc";

struct Option
{
    std::string name;
    std::string meaning;
    std::string *field;
};

struct Command
{
    std::string name;
    std::vector<std::string> synopses; // the option lists after the command's name
    std::string summary;
    std::vector<Option> options;
    std::vector<std::pair<std::string, std::string>> conflicts; // options that exclude each other
    std::function<Outcome<ReportLines>(const MathLibrary &)> calculate;
    // What is wrong with the options given, beyond unknown ones; empty when nothing is.
    std::function<std::string()> usageProblem = [] { return std::string(); };
};

// What is wrong with the --out file for a drawing of one of the two formats; empty if nothing.
std::string outProblem(const std::string &out, DrawingFormat first, DrawingFormat second, const std::string &names)
{
    if (out.empty())
        return "--out でファイルを指定してください";
    const std::optional<DrawingFormat> format = drawingFormatOf(out);
    if (format != first && format != second)
        return "--out のファイルは " + names + " で終わる名前にしてください";
    return {};
}

template <typename Result>
Outcome<ReportLines> nothingToPrint(const Outcome<Result> &outcome)
{
    if (const auto *message = std::get_if<CheckMessage>(&outcome))
        return *message;
    return ReportLines{};
}

Outcome<ReportLines> existingDishReport(const Outcome<ExistingDishResult> &outcome)
{
    if (const auto *message = std::get_if<CheckMessage>(&outcome))
        return *message;
    return existingDishLines(std::get<ExistingDishResult>(outcome));
}

// Math-library errors do not stop a calculation; each is a line on standard error.
class StreamMathErrorSink : public MathErrorSink
{
public:
    explicit StreamMathErrorSink(std::ostream &err) : err_(err) {}
    void mathError(const MathError &error) override { err_ << error.text() << '\n'; }

private:
    std::ostream &err_;
};

class CommandLine
{
public:
    CommandLine();
    int run(const std::vector<std::string> &arguments, std::ostream &out, std::ostream &err);

private:
    void printHelp(std::ostream &out) const;
    // --help and --version, which answer whatever else is given.
    bool answersAlone(const std::string &argument, std::ostream &out) const;
    int usageError(std::ostream &err, const std::string &problem) const;
    const Command *findCommand(const std::string &name) const;
    int calculate(const Command &command, std::ostream &out, std::ostream &err);

    bool given(const std::string &option) const { return given_.count(option) != 0; }

    // Runs the design for its checks and hands its rib to the builder's output.
    Outcome<ReportLines> withDesign(const MathLibrary &math,
                                    const std::function<Outcome<ReportLines>(const RibDesign &)> &output);
    Outcome<ReportLines> writeTemplate(const RibDesign &design) const;
    Outcome<ReportLines> writeProfile(const RibDesign &design, const MathLibrary &math) const;
    Outcome<ReportLines> solarFlux() const;

    DesignFields designFields_;
    DesignCalculation design_;
    std::string format_ = "report";
    std::string paper_ = "a4";
    std::string out_;
    std::string lineEnd_ = "\n";
    std::string fluxFreq_ = "1296";
    std::string fluxFile_;
    std::string fluxUrl_;
    std::string fluxDay_;
    ExistingDishFields existingFields_;
    SunNoiseVoltsFields voltsFields_;
    SunNoiseDecibelsFields decibelsFields_;
    std::vector<Command> commands_;
    std::set<std::string> given_;
};

CommandLine::CommandLine()
{
    commands_.push_back(Command{
        "design",
        {"[--freq 値] [--diameter 値] [--efficiency 値] [--fd 値] [--step 値]"},
        "新しいパラボラを設計し、焦点距離、放射角、エッジ損失、利得、ビーム幅、リブの座標表と長さを書きます",
        {
            {"freq", "周波数 MHz", &designFields_.freq},
            {"diameter", "直径 mm", &designFields_.diameter},
            {"efficiency", "開口効率 %", &designFields_.efficiency},
            {"fd", "f/D比", &designFields_.fd},
            {"step", "リブ座標表のステップ mm", &designFields_.step},
            {"format", "report（報告）か csv（リブ座標表）", &format_},
        },
        {},
        [this](const MathLibrary &math) {
            if (format_ == "report")
                return design_.run(designFields_, math);
            lineEnd_ = "\r\n"; // as CSV has it
            return withDesign(math, [](const RibDesign &design) { return Outcome<ReportLines>(ribTableCsvLines(design)); });
        },
        [this] { return format_ == "report" || format_ == "csv" ? std::string() : "--format は report か csv です"; },
    });
    commands_.push_back(Command{
        "template",
        {"[--diameter 値] [--fd 値] [--step 値] [--paper a4|letter] --out ファイル.pdf|ファイル.svg"},
        "リブの原寸の型紙を書きます: PDF は用紙に分けて印刷用に、SVG は一枚でカット用に",
        {
            {"diameter", "直径 mm", &designFields_.diameter},
            {"fd", "f/D比", &designFields_.fd},
            {"step", "目盛りのステップ mm", &designFields_.step},
            {"paper", "PDF の用紙: a4 か letter", &paper_},
            {"out", "書き出すファイル", &out_},
        },
        {},
        [this](const MathLibrary &math) {
            return withDesign(math, [this](const RibDesign &design) { return writeTemplate(design); });
        },
        [this] {
            if (paper_ != "a4" && paper_ != "letter")
                return std::string("--paper は a4 か letter です");
            return outProblem(out_, DrawingFormat::Pdf, DrawingFormat::Svg, ".pdf か .svg");
        },
    });
    commands_.push_back(Command{
        "profile",
        {"[--diameter 値] [--fd 値] --out ファイル.png|ファイル.svg"},
        "パラボラの断面図（焦点、開口角、焦点距離、深さ、直径）を書きます",
        {
            {"diameter", "直径 mm", &designFields_.diameter},
            {"fd", "f/D比", &designFields_.fd},
            {"out", "書き出すファイル", &out_},
        },
        {},
        [this](const MathLibrary &math) {
            return withDesign(math, [this, &math](const RibDesign &design) { return writeProfile(design, math); });
        },
        [this] { return outProblem(out_, DrawingFormat::Png, DrawingFormat::Svg, ".png か .svg"); },
    });
    commands_.push_back(Command{
        "flux",
        {"[--freq 値] (--file ファイル | --url アドレス) [--day YYYY-MM-DD]"},
        "7日間の太陽電波フラックスの一覧から、その周波数での各観測所のフラックスを求めます",
        {
            {"freq", "周波数 MHz", &fluxFreq_},
            {"file", "保存した一覧のファイル", &fluxFile_},
            {"url", "一覧のアドレス（http か https）", &fluxUrl_},
            {"day", "日付（省略すると値のある一番新しい日）", &fluxDay_},
        },
        {{"file", "url"}},
        [this](const MathLibrary &) { return solarFlux(); },
        [this] {
            return given("file") || given("url") ? std::string() : "--file か --url で一覧を指定してください";
        },
    });
    commands_.push_back(Command{
        "existing",
        {"[--diameter 値] [--depth 値]"},
        "測った直径と深さから f/D、焦点距離、放射角、エッジ損失を求めます",
        {
            {"diameter", "リムの直径 mm", &existingFields_.diameter},
            {"depth", "リム面から頂点までの深さ mm", &existingFields_.depth},
        },
        {},
        [this](const MathLibrary &math) {
            return existingDishReport(calculateExistingDish(existingFields_, math));
        },
    });
    // One solar flux and frequency for both ways of entering the measurement.
    commands_.push_back(Command{
        "gt",
        {"[--flux 値] [--freq 値] [--sun 値] [--cold 値]", "--sun-db 値 [--flux 値] [--freq 値]"},
        "太陽雑音から G/T を求めます（AF電圧から、または --sun-db でデシベルから）",
        {
            {"flux", "ソーラーフラックス（整数）", &voltsFields_.solarFlux},
            {"freq", "周波数 MHz", &voltsFields_.mhz},
            {"sun", "太陽に向けたときのAF電圧 V", &voltsFields_.sun},
            {"cold", "コールドスカイのAF電圧 V", &voltsFields_.cold},
            {"sun-db", "太陽雑音 dB", &decibelsFields_.sunDb},
        },
        {{"sun-db", "sun"}, {"sun-db", "cold"}},
        [this](const MathLibrary &math) {
            if (!given("sun-db"))
                return measureGtFromVolts(voltsFields_, math);
            decibelsFields_.SunNoiseFields::operator=(voltsFields_);
            return measureGtFromDecibels(decibelsFields_, math);
        },
    });
}

Outcome<ReportLines> CommandLine::withDesign(const MathLibrary &math,
                                             const std::function<Outcome<ReportLines>(const RibDesign &)> &output)
{
    const Outcome<ReportLines> report = design_.run(designFields_, math);
    if (const auto *message = std::get_if<CheckMessage>(&report))
        return *message;
    return output(design_.ribDesign());
}

Outcome<ReportLines> CommandLine::writeTemplate(const RibDesign &design) const
{
    const Outcome<RibTemplate> rib = ribTemplate(design);
    if (const auto *drawing = std::get_if<RibTemplate>(&rib)) {
        const GuiSession session;
        const QString path = QString::fromStdString(out_);
        if (drawingFormatOf(out_) == DrawingFormat::Pdf)
            writeRibTemplatePdf(*drawing, paper_ == "letter" ? Paper::Letter : Paper::A4, path);
        else
            writeRibTemplateSvg(*drawing, path);
    }
    return nothingToPrint(rib);
}

Outcome<ReportLines> CommandLine::writeProfile(const RibDesign &design, const MathLibrary &math) const
{
    const Outcome<DishProfile> profile = dishProfile(design.diameter.value(), design.fd.value(), math);
    if (const auto *drawing = std::get_if<DishProfile>(&profile)) {
        const GuiSession session;
        const QString path = QString::fromStdString(out_);
        const QSize size(960, 640);
        if (drawingFormatOf(out_) == DrawingFormat::Png)
            writeProfilePng(*drawing, path, size);
        else
            writeProfileSvg(*drawing, path, size);
    }
    return nothingToPrint(profile);
}

namespace {

// The day asked for, or the newest with values; the message when there is none.
Outcome<std::size_t> chosenDay(const FluxList &list, const std::string &isoDate)
{
    std::optional<std::size_t> day = isoDate.empty() ? newestDayWithValues(list) : dayOn(list, isoDate);
    if (!day)
        return CheckMessage{isoDate.empty() ? "この一覧にはどの日の値もありません" : "一覧に " + isoDate + " の日はありません"};
    if (!list.days[*day].hasValues())
        return CheckMessage{list.days[*day].date + " の値は一覧にありません"};
    return *day;
}

} // namespace

Outcome<ReportLines> CommandLine::solarFlux() const
{
    Double mhz;
    if (const std::optional<CheckMessage> problem = readFluxFrequency(fluxFreq_, mhz))
        return *problem;

    std::string text;
    if (given("file")) {
        SavedFluxText saved = readSavedFluxList(fluxFile_);
        if (saved.failure)
            throw Exception(*saved.failure);
        text = std::move(saved.text);
    } else {
        const GuiSession session;
        const DownloadResult download = downloadAndWait(QString::fromStdString(fluxUrl_));
        if (!download.failure.isEmpty())
            throw Exception(downloadFailureMessage(download.failure).toStdString());
        text = download.body.toStdString();
    }
    const Outcome<FluxList> read = readFluxList(text);
    if (const auto *message = std::get_if<CheckMessage>(&read))
        return *message;
    const FluxList &list = std::get<FluxList>(read);
    const Outcome<std::size_t> chosen = chosenDay(list, fluxDay_);
    if (const auto *message = std::get_if<CheckMessage>(&chosen))
        return *message;
    const FluxDay &day = list.days[std::get<std::size_t>(chosen)];

    ReportLines lines{day.date + ", " + twoDecimals(mhz.value()) + " MHz"};
    for (const FluxTableRow &row : fluxTableRows(list, day, mhz.value()))
        lines.push_back(fluxTableLine(row));
    return lines;
}

void CommandLine::printHelp(std::ostream &out) const
{
    out << "使い方: " << kProgram << " コマンド [--オプション 値]...\n"
        << "値は入力欄の文字列としてそのまま読みます（空白も含む）。省略したオプションは入力欄の初期値です。\n";
    for (const Command &command : commands_) {
        out << '\n';
        for (const std::string &synopsis : command.synopses)
            out << kProgram << ' ' << command.name << ' ' << synopsis << '\n';
        out << "  " << command.summary << '\n';
        for (const Option &option : command.options)
            out << "  --" << option.name << "  " << option.meaning << "（初期値 \"" << *option.field << "\"）\n";
    }
    out << '\n'
        << "  --help     この説明を表示します\n"
        << "  --version  版を表示します\n"
        << '\n'
        << "終了コード: 0 成功、1 変換エラーまたは浮動小数点数の例外、2 入力チェックのメッセージ、"
           "64 使い方の誤り\n";
}

int CommandLine::usageError(std::ostream &err, const std::string &problem) const
{
    err << kProgram << ": " << problem << "（" << kProgram << " --help を参照）\n";
    return kExitUsage;
}

const Command *CommandLine::findCommand(const std::string &name) const
{
    for (const Command &command : commands_) {
        if (command.name == name)
            return &command;
    }
    return nullptr;
}

int CommandLine::calculate(const Command &command, std::ostream &out, std::ostream &err)
{
    StreamMathErrorSink sink(err);
    const MathLibrary math(sink);
    Outcome<ReportLines> outcome;
    try {
        outcome = command.calculate(math);
    } catch (const Exception &error) {
        err << defaultErrorText(error) << '\n';
        return kExitError;
    }
    if (const auto *message = std::get_if<CheckMessage>(&outcome)) {
        err << message->text << '\n';
        return kExitMessage;
    }
    for (const std::string &line : std::get<ReportLines>(outcome))
        out << line << lineEnd_;
    return kExitSuccess;
}

bool CommandLine::answersAlone(const std::string &argument, std::ostream &out) const
{
    if (argument == "--help" || argument == "-h") {
        printHelp(out);
        return true;
    }
    if (argument == "--version") {
        out << kProgram << ' ' << ZORVAN_VERSION << '\n';
        return true;
    }
    return false;
}

int CommandLine::run(const std::vector<std::string> &arguments, std::ostream &out, std::ostream &err)
{
    if (arguments.empty())
        return usageError(err, "コマンドがありません");
    if (answersAlone(arguments[0], out))
        return kExitSuccess;
    const Command *command = findCommand(arguments[0]);
    if (!command)
        return usageError(err, "不明なコマンドです: '" + arguments[0] + "'");

    for (std::size_t i = 1; i < arguments.size(); ++i) {
        const std::string &argument = arguments[i];
        if (answersAlone(argument, out))
            return kExitSuccess;
        if (argument.rfind("--", 0) != 0)
            return usageError(err, "余分な引数です: '" + argument + "'");
        std::string name = argument.substr(2);
        std::string value;
        bool hasValue = false;
        if (const std::size_t equals = name.find('='); equals != std::string::npos) {
            value = name.substr(equals + 1);
            name.resize(equals);
            hasValue = true;
        }
        const Option *option = nullptr;
        for (const Option &candidate : command->options) {
            if (candidate.name == name)
                option = &candidate;
        }
        if (!option)
            return usageError(err, "不明なオプションです: '--" + name + "'");
        if (!hasValue) {
            // The next argument is the value whatever it looks like: "-5" is a pasted number.
            if (i + 1 == arguments.size())
                return usageError(err, "オプション '--" + name + "' に値がありません");
            value = arguments[++i];
        }
        *option->field = value;
        given_.insert(name);
    }
    for (const auto &[one, other] : command->conflicts) {
        if (given(one) && given(other))
            return usageError(err, "'--" + one + "' と '--" + other + "' は一緒に使えません");
    }
    if (const std::string problem = command->usageProblem(); !problem.empty())
        return usageError(err, problem);
    return calculate(*command, out, err);
}

} // namespace

int runCommandLine(const std::vector<std::string> &arguments, std::ostream &out, std::ostream &err)
{
    CommandLine commandLine;
    const int status = commandLine.run(arguments, out, err);
    // A report that never reached its reader is no success: a full disk, a closed pipe.
    out.flush();
    if (!out) {
        err << defaultErrorText(Exception("標準出力に書き込めません")) << '\n';
        return kExitError;
    }
    return status;
}
