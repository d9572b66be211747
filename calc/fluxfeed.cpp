// Reading the JSON feed through nlohmann-json into the list the text list reads into.
#include "calc/fluxfeed.h"

#include "calc/utctime.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <map>
#include <optional>
#include <set>
#include <tuple>

namespace {

// Reads the JSON feed, or the text list when the text is not JSON, into one FluxFeed. Each JSON
// item is first checked and turned into a Report, and the reports are then sorted by time. A first
// pass over them finds moments with differing reports, and a second drops repeats and gives each
// observatory and time of day a column. The days are built last from ordered maps, once the number
// of columns is known. Bad items, refused values and conflicts are counted or named in the feed,
// and do not end the reading.
constexpr const char *kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

std::string lower(std::string text)
{
    // The lambda takes unsigned char because std::tolower is undefined for a negative char, which
    // a byte of UTF-8 text can be.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

// A whole number of sfu or MHz the feed writes as a number; nothing for null, −1 or a text.
enum class Number { Value, None, Bad };
// Rounds to the nearest whole number, so 125.6 gives 126. A value that rounds below zero means
// none, while zero itself is a value. out is meant to be read only after Value.
Number wholeOf(const nlohmann::json &value, int &out)
{
    if (value.is_null())
        return Number::None;
    if (!value.is_number())
        return Number::Bad;
    const double number = value.get<double>();
    // The limit keeps the rounded number well inside int before the cast below.
    if (!std::isfinite(number) || std::abs(number) > 1e9)
        return Number::Bad;
    out = int(std::lround(number));
    return out < 0 ? Number::None : Number::Value;
}

// One item of the feed once it has passed the checks. values holds just the pairs with a flux of
// accepted quality, so it may be empty.
struct Report
{
    std::string name;
    UtcTime stamp;
    std::vector<std::pair<int, int>> values; // MHz, sfu
};

} // namespace

Outcome<FluxFeed> readFluxFeedJson(std::string_view text)
{
    const CheckMessage notAFeed{"太陽電波フラックスの JSON の一覧ではありません"};
    if (text.size() > kMaxFluxListSize)
        return CheckMessage{"一覧が大きすぎます（1 MiB まで）"};
    // With exceptions turned off, malformed JSON comes back as a discarded value and ends in the
    // message below instead of a throw.
    const nlohmann::json root = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
    if (root.is_discarded() || !root.is_array())
        return notAFeed;

    FluxFeed feed;
    feed.json = true;
    std::vector<Report> reports;
    for (const nlohmann::json &item : root) {
        // Gives a null pointer both for an item that is no object and for a missing field, so the
        // checks below need one test for either.
        const auto field = [&item](const char *name) -> const nlohmann::json * {
            if (!item.is_object())
                return nullptr;
            const auto at = item.find(name);
            return at == item.end() ? nullptr : &*at;
        };
        const nlohmann::json *time = field("time_tag");
        const nlohmann::json *name = field("common_name");
        const nlohmann::json *details = field("details");
        std::optional<UtcTime> stamp
            = time && time->is_string() ? readFeedTime(time->get<std::string>()) : std::nullopt;
        if (!stamp || !name || !name->is_string() || name->get<std::string>().empty() || !details
            || !details->is_array()) {
            ++feed.dropped;
            continue;
        }
        Report report{name->get<std::string>(), *stamp, {}};
        bool bad = false;
        for (const nlohmann::json &detail : *details) {
            int mhz = 0;
            int flux = 0;
            // contains comes before the lookup because operator[] on a const object needs the key
            // to exist. A frequency that is missing, malformed or not positive rejects the whole
            // report, unlike a missing flux, which skips just its own entry.
            if (!detail.is_object() || !detail.contains("frequency")
                || wholeOf(detail["frequency"], mhz) != Number::Value || mhz <= 0) {
                bad = true;
                break;
            }
            const Number value = detail.contains("flux") ? wholeOf(detail["flux"], flux) : Number::None;
            if (value == Number::Bad) {
                bad = true;
                break;
            }
            if (value == Number::None)
                continue;
            const auto quality = detail.find("observed_quality");
            if (quality != detail.end() && !quality->is_null()) {
                const std::string flag = quality->is_string() ? quality->get<std::string>() : quality->dump();
                // A prefix test without regard to case, so "Good" passes. A quality that is no
                // string was dumped as JSON text, so it is refused but can still be shown.
                if (lower(flag).rfind("good", 0) != 0) {
                    char when[32];
                    std::snprintf(when, sizeof when, "%04d-%02d-%02d %02d%02d UTC", stamp->year, stamp->month,
                                  stamp->day, stamp->hour, stamp->minute);
                    feed.refused.push_back(report.name + " " + when + ", " + std::to_string(mhz) + " MHz: " + flag);
                    continue;
                }
            }
            report.values.emplace_back(mhz, flux);
        }
        if (bad) {
            ++feed.dropped;
            continue;
        }
        // Reports are compared by their whole vectors later, so the order of entries within
        // details must not make equal reports differ.
        std::sort(report.values.begin(), report.values.end());
        reports.push_back(std::move(report));
    }
    // Time order gives the columns their order and makes the earliest of several repeated reports
    // the one that is kept.
    std::sort(reports.begin(), reports.end(), [](const Report &a, const Report &b) {
        return std::tie(a.stamp.year, a.stamp.month, a.stamp.day, a.stamp.hour, a.stamp.minute)
               < std::tie(b.stamp.year, b.stamp.month, b.stamp.day, b.stamp.hour, b.stamp.minute);
    });

    // Two reports of one observatory at one time that differ: neither is taken, and both said.
    using Moment = std::tuple<std::string, int, int, int, int, int>;
    const auto momentOf = [](const Report &r) {
        return Moment{r.name, r.stamp.year, r.stamp.month, r.stamp.day, r.stamp.hour, r.stamp.minute};
    };
    std::map<Moment, std::vector<std::pair<int, int>>> firstAt;
    std::set<Moment> conflicting;
    for (const Report &report : reports) {
        const auto [at, fresh] = firstAt.emplace(momentOf(report), report.values);
        // emplace leaves the first report at a moment in place, and later ones are compared with
        // it. The insert into the set succeeds once for a moment, so three differing reports still
        // name it once.
        if (!fresh && at->second != report.values && conflicting.insert(at->first).second) {
            char when[32];
            std::snprintf(when, sizeof when, "%04d-%02d-%02d %02d%02d UTC", report.stamp.year, report.stamp.month,
                          report.stamp.day, report.stamp.hour, report.stamp.minute);
            feed.conflicting.push_back(report.name + " " + when);
        }
    }

    // One column for each observatory at each time of day it reports; a report that repeats one
    // of the same day within minutes (the same observatory and values, sent again) counts once,
    // one hours later with the same values is a measurement of its own.
    constexpr int kRepeatWithinMinutes = 10;
    std::map<std::pair<std::string, std::string>, std::size_t> columns;
    std::map<std::tuple<std::string, int, int, int, std::vector<std::pair<int, int>>>, std::vector<int>> seen;
    std::map<std::tuple<int, int, int>, std::map<int, std::map<std::size_t, int>>> days;
    for (const Report &report : reports) {
        if (report.values.empty() || conflicting.count(momentOf(report)))
            continue;
        // The times already kept for this observatory, day and set of values. With 17:00 kept, a
        // repeat at 17:08 is skipped and not recorded, so one at 17:12 is measured against 17:00,
        // 12 minutes away, and is kept.
        std::vector<int> &kept
            = seen[{report.name, report.stamp.year, report.stamp.month, report.stamp.day, report.values}];
        const int minute = report.stamp.hour * 60 + report.stamp.minute;
        if (std::any_of(kept.begin(), kept.end(),
                        [minute](int at) { return std::abs(minute - at) <= kRepeatWithinMinutes; }))
            continue;
        kept.push_back(minute);
        char utc[8];
        std::snprintf(utc, sizeof utc, "%02d%02d", report.stamp.hour, report.stamp.minute);
        const auto key = std::make_pair(report.name, std::string(utc));
        auto column = columns.find(key);
        if (column == columns.end()) {
            // The column's number is the size before the push below, so it is also the index of
            // the new entry in observatories. The two steps must stay together and in this order.
            column = columns.emplace(key, feed.list.observatories.size()).first;
            feed.list.observatories.push_back({report.name, utc});
        }
        auto &rows = days[{report.stamp.year, report.stamp.month, report.stamp.day}];
        // The values are sorted by frequency and then flux, so if a report gives one frequency
        // twice, the larger flux is written last and stays.
        for (const auto &[mhz, flux] : report.values)
            rows[mhz][column->second] = flux;
    }
    for (const auto &[date, rows] : days) {
        FluxDay day;
        const auto [year, month, dayOfMonth] = date;
        char written[24];
        std::snprintf(written, sizeof written, "%04d %s %02d", year, kMonths[month - 1], dayOfMonth);
        day.date = written;
        day.year = year;
        day.month = month;
        day.day = dayOfMonth;
        for (const auto &[mhz, values] : rows) {
            // Columns without a value at this frequency on this day stay empty, which keeps them
            // apart from a flux of zero.
            FluxRow row{mhz, std::vector<std::optional<int>>(feed.list.observatories.size())};
            for (const auto &[column, flux] : values)
                row.values[column] = flux;
            day.rows.push_back(std::move(row));
        }
        feed.list.days.push_back(std::move(day));
    }
    // Every day has as many values as there are columns, found later ones too.
    for (FluxDay &day : feed.list.days) {
        for (FluxRow &row : day.rows)
            row.values.resize(feed.list.observatories.size());
    }
    if (feed.list.days.empty())
        return CheckMessage{"JSON の一覧に使える値がありません"};
    return feed;
}

// An opening bracket or brace selects the JSON reader. A text that begins with a brace therefore
// gets that reader's message, since it accepts an array only. From the text list, json stays false
// and the counts and notes stay empty.
Outcome<FluxFeed> readFluxSource(std::string_view text)
{
    // The argument is a set of bytes, so blanks and the three bytes of a byte order mark are
    // passed over in any order. This only finds the first character, and the chosen reader still
    // gets the whole text.
    const std::size_t first = text.find_first_not_of(" \t\r\n\xEF\xBB\xBF");
    if (first != std::string_view::npos && (text[first] == '[' || text[first] == '{'))
        return readFluxFeedJson(text);
    const Outcome<FluxList> list = readFluxList(text);
    if (const auto *message = std::get_if<CheckMessage>(&list))
        return *message;
    FluxFeed feed;
    feed.list = std::get<FluxList>(list);
    return feed;
}
