// zorvan-calc flux: every observatory's flux at the frequency, from a saved file, an address,
// or the settings' feed and list; with a time, the figure measured nearest to it.
#include "cli/command.h"

#include "cli/fluxsource.h"

#include "calc/fluxattime.h"
#include "calc/fluxfeed.h"
#include "calc/fluxinterpolation.h"
#include "calc/fluxtable.h"
#include "calc/textfile.h"
#include "calc/utctime.h"
#include "fetch/keptcopy.h"
#include "runtime/exceptions.h"
#include "runtime/formatting.h"
#include "settings/fluxaddresses.h"
#include "settings/settingslocation.h"

#include <chrono>

namespace {

// Builds the command that obtains a flux list, picks one day of it and prints a line for each
// table row at the wanted frequency. The cheap texts, frequency and time, are checked before the
// list is fetched. With a time, the nearest figures are found first and they decide the day;
// without one, the day option or the newest day with values does. Figures left out of the list are
// told as notes, not as failures.
struct FluxState
{
    std::string freq = "1296";
    std::string file;
    std::string url;
    std::string day;
    std::string time;
    std::string offline; // a flag
};

// The day asked for, the measurement's, or the newest with values; the message when there is none.
Outcome<std::size_t> chosenDay(const FluxList &list, const std::string &isoDate, std::optional<std::size_t> measured)
{
    // A day asked for by name wins, then the measurement's day, then the newest with values. The
    // first two can lead to a day without values, which is why hasValues is tested again below.
    std::optional<std::size_t> day = !isoDate.empty() ? dayOn(list, isoDate)
                                     : measured       ? measured
                                                      : newestDayWithValues(list);
    if (!day)
        return CheckMessage{isoDate.empty() ? "この一覧にはどの日の値もありません"
                                            : "一覧に " + isoDate + " の日はありません"};
    if (!list.days[*day].hasValues())
        return CheckMessage{list.days[*day].date + " の値は一覧にありません"};
    return *day;
}

} // namespace

Command fluxCommand()
{
    Command command;
    command.name = "flux";
    command.synopses = {"[--freq 値] [--file ファイル | --url アドレス | --offline] [--time 時刻 | --day YYYY-MM-DD]"};
    command.summary
        = "太陽電波フラックスの一覧（JSON か7日間のテキスト）から、その周波数での各観測所のフラックスを求めます。"
          "--time があれば、その時刻に一番近い観測所の値と、観測所どうしの開きも書きます";
    command.englishSummary
        = "The flux of each observatory at the frequency, from a solar radio flux list (JSON or the seven-day text); with --time, the figure nearest that time and the spread between the observatories";
    // A day and a time would each choose the day, and a saved file leaves --offline nothing to
    // decide, so these pairs are refused together.
    command.conflicts = {{"file", "url"}, {"day", "time"}, {"offline", "file"}, {"offline", "url"}};
    const auto state = commandState<FluxState>(command);
    command.options = {
        {"freq", "周波数 MHz", "frequency, MHz", &state->freq},
        {"file", "保存した一覧のファイル（省略すると設定のアドレスから、JSON、テキストの順に）",
         "a saved list (from the configured address when left out, the JSON first, then the text)", &state->file},
        {"url", "一覧のアドレス（http か https）", "the list's address (http or https)", &state->url},
        {"offline", "ネットワークを使わず、保存してある一番新しい一覧を使います",
         "no network: the newest kept copy of the list", &state->offline, true},
        {"day", "日付（省略すると値のある一番新しい日）", "the day (the newest day with figures when left out)",
         &state->day},
        {"time", "測定の時刻 UTC（2025-02-16T10:00Z）", "the time of the measurement, UTC (2025-02-16T10:00Z)",
         &state->time},
    };
    command.calculate = [state](CommandRun &run) -> Outcome<ReportLines> {
        Double mhz;
        if (const std::optional<CheckMessage> problem = readFluxFrequency(state->freq, mhz))
            return *problem;
        // Stays empty without --time, and that emptiness is what later decides whether the nearest
        // figures are looked for at all.
        std::optional<UtcTime> measured;
        if (run.isGiven("time")) {
            measured = readUtcTime(state->time);
            if (!measured)
                return CheckMessage{
                    "時刻は 2025-02-16T10:00Z のように UTC で、1900 年から 2199 年までの時刻を入れてください"};
        }
        // The options are passed on as optionals, so that one not given is told apart from one
        // given with an empty text.
        const Outcome<FluxFeed> read
            = readFluxSource(fluxSourceText(run, run.ifGiven("file", state->file), run.ifGiven("url", state->url)));
        if (const auto *message = std::get_if<CheckMessage>(&read))
            return *message;
        const FluxFeed &feed = std::get<FluxFeed>(read);
        const FluxList &list = feed.list;
        // Gives the count and the first example. With three refused values the note holds 3 and
        // the first of them followed by など; with one, that word is dropped.
        if (!feed.refused.empty())
            run.notes.push_back("品質のよくない値を除きました: " + std::to_string(feed.refused.size()) + " 個（"
                                + feed.refused.front() + (feed.refused.size() > 1 ? " など" : "") + "）");
        // Here the count appears only when there is more than one, since a single conflicting
        // report is already named in full.
        if (!feed.conflicting.empty())
            run.notes.push_back("同じ観測所と時刻で値の違う報告を除きました: " + feed.conflicting.front()
                                + (feed.conflicting.size() > 1
                                       ? " など " + std::to_string(feed.conflicting.size()) + " 件"
                                       : std::string()));
        if (feed.dropped > 0)
            run.notes.push_back("時刻、観測所、値のそろわない報告を除きました: " + std::to_string(feed.dropped)
                                + " 件");

        // Without a time this stays as constructed, and fluxAtTimeLines is still called on it at
        // the end.
        FluxAtTime at;
        if (measured) {
            at = fluxAtTime(list, mhz.value(), unixSeconds(*measured));
            // Must come before the day is chosen, because front() on an empty vector is undefined
            // behaviour.
            if (at.observatories.empty())
                throw Exception(isoTime(*measured) + " の前後 24 時間に、" + fixedDecimals(mhz.value(), 0)
                                + " MHz の値のある観測所がありません");
        }
        // With a time, the day is the one the first observatory's figure belongs to, which need
        // not be the date of the time itself: for a measurement at 23:50 the figure may come from
        // the next day.
        const Outcome<std::size_t> chosen
            = chosenDay(list, state->day, measured ? std::optional(at.observatories.front().day) : std::nullopt);
        if (const auto *message = std::get_if<CheckMessage>(&chosen))
            return *message;
        const FluxDay &day = list.days[std::get<std::size_t>(chosen)];

        const std::vector<FluxTableRow> rows = fluxTableRows(list, day, mhz.value());
        // The day has values by now, but they may all be unusable at this frequency, so an empty
        // table needs its own message.
        if (rows.empty())
            return CheckMessage{day.date + " には " + fixedDecimals(mhz.value(), 0)
                                + " MHz の値のある観測所がありません"};
        ReportLines lines{day.date + ", " + twoDecimals(mhz.value()) + " MHz"};
        for (const FluxTableRow &row : rows)
            lines.push_back(fluxTableLine(row));
        for (const std::string &line : fluxAtTimeLines(at))
            lines.push_back(line);
        return lines;
    };
    return command;
}
