// zorvan-calc flux: every observatory's flux at the frequency, from a saved or downloaded list.
#include "cli/command.h"

#include "calc/fluxinterpolation.h"
#include "calc/fluxlist.h"
#include "calc/textfile.h"
#include "calc/fluxtable.h"
#include "runtime/exceptions.h"
#include "runtime/formatting.h"

namespace {

struct State
{
    std::string freq = "1296";
    std::string file;
    std::string url;
    std::string day;
};

// The day asked for, or the newest with values; the message when there is none.
Outcome<std::size_t> chosenDay(const FluxList &list, const std::string &isoDate)
{
    std::optional<std::size_t> day = isoDate.empty() ? newestDayWithValues(list) : dayOn(list, isoDate);
    if (!day)
        return CheckMessage{isoDate.empty() ? "この一覧にはどの日の値もありません"
                                            : "一覧に " + isoDate + " の日はありません"};
    if (!list.days[*day].hasValues())
        return CheckMessage{list.days[*day].date + " の値は一覧にありません"};
    return *day;
}

// The list's text from the file or the address; Exception when it cannot be had.
std::string listText(const State &state, const CommandRun &run)
{
    if (run.isGiven("file")) {
        FileText saved = readTextFile(state.file, kMaxFluxListSize);
        if (saved.failure)
            throw Exception(*saved.failure);
        return std::move(saved.text);
    }
    return run.outputs().downloads.download(state.url);
}

} // namespace

Command fluxCommand()
{
    Command command;
    command.name = "flux";
    command.synopses = {"[--freq 値] (--file ファイル | --url アドレス) [--day YYYY-MM-DD]"};
    command.summary = "7日間の太陽電波フラックスの一覧から、その周波数での各観測所のフラックスを求めます";
    command.conflicts = {{"file", "url"}};
    const auto state = commandState<State>(command);
    command.options = {
        {"freq", "周波数 MHz", &state->freq},
        {"file", "保存した一覧のファイル", &state->file, false, true},
        {"url", "一覧のアドレス（http か https）", &state->url, false, true},
        {"day", "日付（省略すると値のある一番新しい日）", &state->day},
    };
    command.calculate = [state](CommandRun &run) -> Outcome<ReportLines> {
        Double mhz;
        if (const std::optional<CheckMessage> problem = readFluxFrequency(state->freq, mhz))
            return *problem;
        const Outcome<FluxList> read = readFluxList(listText(*state, run));
        if (const auto *message = std::get_if<CheckMessage>(&read))
            return *message;
        const FluxList &list = std::get<FluxList>(read);
        const Outcome<std::size_t> chosen = chosenDay(list, state->day);
        if (const auto *message = std::get_if<CheckMessage>(&chosen))
            return *message;
        const FluxDay &day = list.days[std::get<std::size_t>(chosen)];

        ReportLines lines{day.date + ", " + twoDecimals(mhz.value()) + " MHz"};
        for (const FluxTableRow &row : fluxTableRows(list, day, mhz.value()))
            lines.push_back(fluxTableLine(row));
        return lines;
    };
    command.usageProblem = [](const std::set<std::string> &given) {
        return given.count("file") || given.count("url") ? std::string() : "--file か --url で一覧を指定してください";
    };
    return command;
}
