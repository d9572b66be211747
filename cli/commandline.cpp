// Option parsing and the faces of the calculations on the command line.
#include "cli/commandline.h"

#include "cli/command.h"
#include "cli/manualexamples.h"
#include "runtime/conversions.h"
#include "runtime/exceptions.h"
#include "runtime/manualpage.h"
#include "runtime/visibletext.h"

#include <ostream>
#include <set>
#include <string_view>
#include <utility>
#include <variant>

namespace {

// Turns a list of arguments into the run of one command and an exit status. A CommandLine holds
// the table of commands; `run` finds the one named, writes each value through the option's pointer
// into that command's state and notes its name in `given_`. Once conflicts and usage are checked,
// `calculate` runs the command and sends the report to one stream, messages and errors to the
// other. Help and manual pages are printed from the same table. Values and names stay in the
// object after a run, so runCommandLine makes a new one for each call.
constexpr const char *kProgram = "zorvan-calc";
struct ExitStatus
{
    int code;
    const char *meaning;
    const char *english;
};
// Only the help and the manual pages read this table. The codes returned are the kExit constants,
// so a change to either must be made in both.
constexpr ExitStatus kExitStatuses[]{
    {0, "成功", "the report"},
    {1, "変換エラー、浮動小数点数の例外、ファイルやダウンロードや出力の失敗",
     "a conversion error, a floating-point fault, or a file, download or output that failed"},
    {2, "入力チェックのメッセージ", "an input check's message"},
    {64, "使い方の誤り", "a usage error"},
    {130, "Ctrl+C で止めました（ローテーターは止めてから）", "stopped by Ctrl+C (the rotator stopped first)"},
};

// Shared by the help and the Japanese manual page; the English page has a wording of its own.
constexpr const char *kHowValuesAreRead
    = "値は入力欄の文字列としてそのまま読みます（空白も含む）。省略したオプションは入力欄の初期値です。";

// The synopses' Japanese placeholders, for the English page.
std::string englishSynopsis(std::string synopsis)
{
    constexpr std::pair<std::string_view, std::string_view> kPlaceholders[]{
        {"読み取り", "READINGS"}, {"アドレス", "URL"}, {"ファイル", "FILE"}, {"時刻", "TIME"}, {"メモ", "NOTE"},
        {"値", "TEXT"},           {"度", "DEG"},       {"秒", "S"},          {"音", "SOUND"},  {"名前", "NAME"},
    };
    // Replaces each placeholder wherever it stands: "--integration 秒" becomes "--integration S".
    // The search resumes where the English was put in, so an English text that held its own
    // Japanese key would never let the inner loop end.
    for (const auto &[japanese, english] : kPlaceholders) {
        for (std::size_t at = synopsis.find(japanese); at != std::string::npos; at = synopsis.find(japanese, at))
            synopsis.replace(at, japanese.size(), english);
    }
    return synopsis;
}

// Math-library errors do not stop a calculation; each is a line on standard error.
class StreamMathErrorSink : public MathErrorSink
{
public:
    explicit StreamMathErrorSink(std::ostream &err) : err_(err) {}
    // Written as the error happens, so it comes ahead of the report lines that are printed once
    // the calculation has returned.
    void mathError(const MathError &error) override { err_ << error.text() << '\n'; }

private:
    std::ostream &err_;
};

class CommandLine
{
public:
    CommandLine(const CommandOutputsSource &outputs, bool outIsTerminal);
    int run(const std::vector<std::string> &arguments, std::ostream &out, std::ostream &err);

private:
    void printHelp(std::ostream &out, const Command *only = nullptr) const;
    void printCommandHelp(std::ostream &out, const Command &command) const;
    void printManPage(std::ostream &out, ManualLanguage language) const;
    // --help and --version, which answer whatever else is given.
    bool answersAlone(const std::string &argument, std::ostream &out, const Command *command) const;
    // After a conversion error: the option whose value it was.
    std::string optionOfConversionError(const Command &command, const Exception &error) const;
    int usageError(std::ostream &err, const std::string &problem) const;
    const Command *findCommand(const std::string &name) const;
    int calculate(const Command &command, std::ostream &out, std::ostream &err);

    const CommandOutputsSource &outputs_;
    bool outIsTerminal_;
    // Not changed after construction: findCommand and the help hand around pointers into this
    // vector, which adding a command would invalidate.
    std::vector<Command> commands_;
    // Names without their dashes. The running command sees this same set by reference through
    // CommandRun.
    std::set<std::string> given_;
};

// The order here is the order of the help and of the manual pages. The braces copy each Command
// into the vector; its option pointers survive that because they lead to the shared state, not
// into the Command.
CommandLine::CommandLine(const CommandOutputsSource &outputs, bool outIsTerminal)
    : outputs_(outputs),
      outIsTerminal_(outIsTerminal),
      commands_{
          designCommand(), templateCommand(), profileCommand(), fluxCommand(),    existingCommand(), feedCommand(),
          fitCommand(),    gtCommand(),       logCommand(),     budgetCommand(),  yFactorCommand(),  moonCommand(),
          offsetCommand(), noiseCommand(),    listenCommand(),  measureCommand(), pointCommand(),
      }
{}

void CommandLine::printCommandHelp(std::ostream &out, const Command &command) const
{
    for (const std::string &synopsis : command.synopses)
        out << kProgram << ' ' << command.name << ' ' << synopsis << '\n';
    out << "  " << command.summary << '\n';
    // A start text is shown only where leaving the option out has a meaning: not for a flag, nor
    // for one the command needs given.
    for (const Option &option : command.options)
        out << "  --" << option.name << "  " << option.meaning
            << (option.flag || option.required ? std::string() : "（初期値 \"" + *option.field + "\"）") << "\n";
}

void CommandLine::printHelp(std::ostream &out, const Command *only) const
{
    out << "使い方: " << kProgram << " コマンド [--オプション 値]...\n" << kHowValuesAreRead << '\n';
    for (const Command &command : commands_) {
        // Compares addresses, not names, so `only` must point into `commands_`, as findCommand's
        // result does.
        if (only && &command != only)
            continue;
        out << '\n';
        printCommandHelp(out, command);
    }
    // A command takes --help alone of the two.
    out << '\n'
        << (only ? "  --help     このコマンドの説明を表示します\n"
                 : "  --help     この説明を表示します（コマンドのあとでは、そのコマンドの説明）\n"
                   "  --version  版を表示します\n")
        << '\n'
        << filesLine() << "\n"
        << '\n'
        << "終了コード:";
    // The first entry is known by its address and gets a blank, the others a Japanese comma:
    // "終了コード: 0 成功、1 …".
    for (const ExitStatus &status : kExitStatuses)
        out << (&status == kExitStatuses ? " " : "、") << status.code << ' ' << status.meaning;
    out << '\n';
}

// The manual pages from the same table as the help, so that none of them differs from it.
void CommandLine::printManPage(std::ostream &out, ManualLanguage language) const
{
    const bool english = language == ManualLanguage::English;
    printManualHead(out, kProgram, ZORVAN_VERSION,
                    english ? "parabolic dish calculations for radio amateurs"
                            : "アマチュア無線のためのパラボラアンテナの計算",
                    language);
    // In roff a bare "-" may be set as a hyphen, so option dashes written out here are "\-", which
    // can be copied into a shell. Texts from the tables go through roffText.
    out << ".SH SYNOPSIS\n";
    for (const Command &command : commands_) {
        // ".br" ends the line after each synopsis; without it roff would fill them into one
        // paragraph.
        for (const std::string &synopsis : command.synopses)
            out << "\\fB" << kProgram << ' ' << command.name << "\\fR "
                << roffText(english ? englishSynopsis(synopsis) : synopsis) << "\n.br\n";
    }
    out << "\\fB" << kProgram << "\\fR \\-\\-help | \\-\\-version\n"
        << ".SH DESCRIPTION\n"
        << roffText(english ? "Each value is read exactly as the window's field would hold it, blanks included; an "
                              "option left out takes the field's start text. Messages are in Japanese, reports in "
                              "Russian, as in the window."
                            : kHowValuesAreRead)
        << "\n.SH COMMANDS\n";
    for (const Command &command : commands_) {
        out << ".SS " << command.name << '\n' << roffText(english ? command.englishSummary : command.summary) << '\n';
        for (const Option &option : command.options) {
            out << ".TP\n\\fB\\-\\-" << roffText(option.name) << "\\fR\n"
                << roffText(english ? option.english : option.meaning);
            if (!option.flag && !option.required)
                out << roffText(english ? "; start text \"" + *option.field + "\""
                                        : "（初期値 \"" + *option.field + "\"）");
            out << '\n';
        }
    }
    // --help is in no command's option table, since answersAlone deals with it, so it is described
    // separately here.
    out << ".SS " << roffText(english ? "every command" : "どのコマンドも") << '\n'
        << ".TP\n\\fB\\-\\-help\\fR\n"
        << roffText(english ? "shows the command's options" : "そのコマンドの説明を表示します") << '\n'
        << ".SH OPTIONS\n"
        << ".TP\n\\fB\\-\\-help\\fR\n"
        << roffText(english ? "shows every command's options" : "この説明を表示します") << '\n'
        << ".TP\n\\fB\\-\\-version\\fR\n"
        << roffText(english ? "shows the version" : "版を表示します") << '\n';
    out << ".SH EXIT STATUS\n";
    for (const ExitStatus &status : kExitStatuses)
        out << ".TP\n" << status.code << '\n' << roffText(english ? status.english : status.meaning) << '\n';
    out << ".SH EXAMPLES\n";
    for (int i = 0; i < kManualExampleCount; ++i) {
        const ManualExample &example = kManualExamples[i];
        // An example without an English text continues the one before it, under the same
        // description and in the same unfilled block. The English text decides this for both
        // languages, so the first example must have one, or no ".nf" would be open.
        if (example.english) {
            // Closes the block of the previous description; before the first there is none to
            // close. The last is closed after the loop.
            if (i > 0)
                out << ".fi\n";
            out << ".PP\n" << roffText(english ? example.english : example.japanese) << "\n.nf\n";
        }
        out << roffText(std::string("$ ") + example.command) << '\n' << roffText(example.shown);
    }
    out << ".fi\n"
        << ".PP\n"
        << roffText(english ? "The files are installed in /usr/share/doc/zorvan/examples/."
                            : "ファイルは /usr/share/doc/zorvan/examples/ にあります。")
        << '\n';
    printManualTail(out, ManualOf::CommandLine, language);
}

// Returns the status so that a caller can report and leave in one statement.
int CommandLine::usageError(std::ostream &err, const std::string &problem) const
{
    err << kProgram << ": " << problem << "（" << kProgram << " --help を参照）\n";
    return kExitUsage;
}

// The name must match exactly. Null when there is no such command, which `run` reports as a usage
// error.
const Command *CommandLine::findCommand(const std::string &name) const
{
    for (const Command &command : commands_) {
        if (command.name == name)
            return &command;
    }
    return nullptr;
}

// The exception does not say which option it came from, so each text is converted again and the
// messages are compared. If two options hold the same bad text, the first in the table is named;
// if none fails alike, the result is empty and no option is named.
std::string CommandLine::optionOfConversionError(const Command &command, const Exception &error) const
{
    // The fields are converted in the order of the options: the first whose text fails as
    // this one did is it.
    for (const Option &option : command.options) {
        if (option.flag)
            continue;
        // The number is thrown away; only whether and how the conversion fails is of interest.
        try {
            StrToFloat(*option.field);
        } catch (const EConvertError &same) {
            if (same.message() == error.message())
                return option.name;
        }
    }
    return {};
}

int CommandLine::calculate(const Command &command, std::ostream &out, std::ostream &err)
{
    StreamMathErrorSink sink(err);
    const MathLibrary math(sink);
    // Filled by position, so the order must follow CommandRun's members. `printNow` starts empty
    // because the functions set below refer to `run` itself, which has to exist first.
    CommandRun run{math, given_, outputs_, "\n", false, {}, std::nullopt, false, {}};
    // A report's line as it goes out: controls made visible on a terminal, but not a CSV's cells.
    const auto writeLine = [&](const std::string &report) {
        // `data` and `lineEnd` are looked up as each line goes out, so a command can still set
        // them while it calculates. Controls are left alone when the output is a file or a pipe.
        const std::string line = outIsTerminal_ && !run.data ? visibleControls(report) : report;
        out.write(line.data(), static_cast<std::streamsize>(line.size()));
        out.write(run.lineEnd.data(), static_cast<std::streamsize>(run.lineEnd.size()));
    };
    // Flushed line by line, or a command that reports as it goes would seem to stand still while
    // its lines sit in the buffer.
    run.printNow = [&](const std::string &report) {
        writeLine(report);
        out.flush();
    };
    run.printProgress = [&](const std::string &line) {
        err << line << '\n';
        err.flush();
    };
    Outcome<ReportLines> outcome;
    // Called on every way out below, so notes collected before a failure are shown too.
    const auto printNotes = [&] {
        for (const std::string &note : run.notes)
            err << kProgram << ": " << note << '\n';
    };
    try {
        // EConvertError is caught before the general Exception, which would otherwise take it and
        // lose the line that names the option.
        outcome = command.calculate(run);
    } catch (const EConvertError &error) {
        err << defaultErrorText(error) << '\n';
        if (const std::string option = optionOfConversionError(command, error); !option.empty())
            err << kProgram << ": --" << option << " の値です\n";
        printNotes();
        return kExitError;
    } catch (const Exception &error) {
        err << defaultErrorText(error) << '\n';
        printNotes();
        return kExitError;
    }
    // A failed check prints its message and no report, with a status of its own that sets it apart
    // from an error.
    if (const auto *message = std::get_if<CheckMessage>(&outcome)) {
        err << message->text << '\n';
        printNotes();
        return kExitMessage;
    }
    printNotes();
    for (const std::string &report : std::get<ReportLines>(outcome))
        writeLine(report);
    // Tested after the report has gone out and before the interruption: a run that was both
    // stopped and failed ends with the error status.
    if (run.failure) {
        err << defaultErrorText(*run.failure) << '\n';
        return kExitError;
    }
    return run.interrupted ? kExitInterrupted : kExitSuccess;
}

bool CommandLine::answersAlone(const std::string &argument, std::ostream &out, const Command *command) const
{
    if (argument == "--help" || argument == "-h") {
        printHelp(out, command);
        return true;
    }
    // For the build, which makes the manual pages of it.
    if ((argument == "--man" || argument == "--man-ja") && !command) {
        printManPage(out, argument == "--man" ? ManualLanguage::English : ManualLanguage::Japanese);
        return true;
    }
    if (argument == "--version" && !command) {
        out << kProgram << ' ' << ZORVAN_VERSION << '\n';
        return true;
    }
    return false;
}

// `arguments` starts with the command, without the program's name. The first mistake found ends
// the run, and nothing is calculated until all arguments have been read and checked.
int CommandLine::run(const std::vector<std::string> &arguments, std::ostream &out, std::ostream &err)
{
    if (arguments.empty())
        return usageError(err, "コマンドがありません");
    // --help is not among these: "--help budget" prints the general help and passes over the rest.
    if ((arguments[0] == "--version" || arguments[0] == "--man" || arguments[0] == "--man-ja") && arguments.size() > 1)
        return usageError(err, "'" + arguments[0] + "' のあとには何も付けません");
    if (answersAlone(arguments[0], out, nullptr))
        return kExitSuccess;
    const Command *command = findCommand(arguments[0]);
    if (!command)
        return usageError(err, "不明なコマンドです: '" + arguments[0] + "'");

    for (std::size_t i = 1; i < arguments.size(); ++i) {
        const std::string &argument = arguments[i];
        // Arguments are taken in order, so a mistake before --help is reported instead of the
        // help. In "--freq --help" the second word is the value of --freq and never gets here.
        if (answersAlone(argument, out, command))
            return kExitSuccess;
        // Tests the start of the argument only. A lone "-5" is refused here; it is accepted only
        // in the place of a value.
        if (argument.rfind("--", 0) != 0)
            return usageError(err, "余分な引数です: '" + argument + "'");
        std::string name = argument.substr(2);
        std::string value;
        bool hasValue = false;
        // Splits at the first "=", so the value may hold more of them. For "freq=1296" the sign is
        // at 4: the value "1296" is copied out before the name is cut to "freq".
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
        if (option->flag && hasValue)
            return usageError(err, "オプション '--" + name + "' は値を取りません");
        // `hasValue` is asked, not whether the value is empty: "--fd=" gives an empty text and
        // must not swallow the next argument.
        if (!hasValue && !option->flag) {
            // The next argument is the value whatever it looks like: "-5" is a pasted number.
            if (i + 1 == arguments.size())
                return usageError(err, "オプション '--" + name + "' に値がありません");
            value = arguments[++i];
        }
        *option->field = value;
        // An option given twice keeps its last value and stands in the set once.
        given_.insert(name);
    }
    // Checked after all arguments are read, so the order of two options does not matter, and
    // before `usageProblem`, which can then count on no conflicting pair being present.
    for (const auto &[one, other] : command->conflicts) {
        if (given_.count(one) && given_.count(other))
            return usageError(err, "'--" + one + "' と '--" + other + "' は一緒に使えません");
    }
    if (const std::string problem = command->usageProblem(given_); !problem.empty())
        return usageError(err, problem);
    return calculate(*command, out, err);
}

} // namespace

int runCommandLine(const std::vector<std::string> &arguments, std::ostream &out, std::ostream &err,
                   const CommandOutputsSource &outputs, bool outIsTerminal)
{
    CommandLine commandLine(outputs, outIsTerminal);
    const int status = commandLine.run(arguments, out, err);
    // A report that never reached its reader is no success: a full disk, a closed pipe.
    out.flush();
    // A stream's failure state stays set, so this one test covers the earlier writes as well as
    // the flush. It replaces whatever status the run ended with.
    if (!out) {
        err << defaultErrorText(Exception("標準出力に書き込めません")) << '\n';
        return kExitError;
    }
    return status;
}
