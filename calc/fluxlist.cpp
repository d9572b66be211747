// Reading the seven-day flux list.
#include "calc/fluxlist.h"

#include <algorithm>
#include <charconv>
#include <cstring>

namespace {

// Reads the text in one pass, line by line, in fixed stages: the heading with the names, the line
// of noon times, then date lines and frequency rows. The stage is kept in two variables,
// headingNames being filled and haveTimes. The first two lines fix the observatories and so the
// columns; a row goes to the day added last. A line that does not fit its stage refuses the whole
// text, and a last check looks for a text cut short.
constexpr const char *kNotAList = "7日間の太陽電波フラックスの一覧ではありません";

// The words are views into the line, so they last only as long as the caller's text.
std::vector<std::string_view> words(std::string_view line)
{
    std::vector<std::string_view> found;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t'))
            ++i;
        const std::size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t')
            ++i;
        if (i > start)
            found.push_back(line.substr(start, i - start));
    }
    return found;
}

// Names in a heading stand apart by two blanks or more, since one name may hold one blank.
std::vector<std::string> names(std::string_view line)
{
    std::vector<std::string> found;
    std::string current;
    int blanks = 0;
    for (const char c : line) {
        if (c == ' ' || c == '\t') {
            ++blanks;
            continue;
        }
        // For "Learmonth  San Vito" the two blanks before S close the first name, and the single
        // blank before V is put back inside the second. Blanks before the first name do nothing,
        // as current is still empty.
        if (blanks >= 2 && !current.empty()) {
            found.push_back(current);
            current.clear();
        } else if (blanks == 1 && !current.empty()) {
            current += ' ';
        }
        blanks = 0;
        current += c;
    }
    if (!current.empty())
        found.push_back(current);
    return found;
}

std::optional<int> wholeNumber(std::string_view word)
{
    int value = 0;
    // The number must fill the whole word: "-1" is read, while "12a", "+5" and a value too large
    // for an int give nothing.
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    if (error != std::errc() || end != word.data() + word.size())
        return std::nullopt;
    return value;
}

bool sameWord(std::string_view a, const char *b)
{
    // The lengths are compared first, so std::equal never runs past the end of b. Only the letters
    // A to Z are folded, whatever the locale.
    return a.size() == std::strlen(b) && std::equal(a.begin(), a.end(), b, [](char x, char y) {
               return (x >= 'A' && x <= 'Z' ? char(x - 'A' + 'a') : x)
                      == (y >= 'A' && y <= 'Z' ? char(y - 'A' + 'a') : y);
           });
}

// 1 for "Jan" to 12 for "Dec", 0 for any other word.
int monthOf(std::string_view word)
{
    static const char *const months[]
        = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    for (int i = 0; i < 12; ++i) {
        if (sameWord(word, months[i]))
            return i + 1;
    }
    return 0;
}

// A date line, "2025 Feb 16", as a day without rows; nothing for any other line.
std::optional<FluxDay> dateLine(const std::vector<std::string_view> &w)
{
    // A frequency row of two observatories also has three words, and its first may have four
    // digits, as in "2695 110 115"; the month check below is what tells it from a date.
    if (w.size() != 3 || w[0].size() != 4)
        return std::nullopt;
    const std::optional<int> year = wholeNumber(w[0]);
    const int month = monthOf(w[1]);
    const std::optional<int> day = wholeNumber(w[2]);
    if (!year || month == 0 || !day)
        return std::nullopt;
    return FluxDay{std::string(w[0]) + " " + std::string(w[1]) + " " + std::string(w[2]), *year, month, *day, {}};
}

// "   MHZ   0500 UTC  1200 UTC": the noons in the order of the names.
std::vector<std::string> noonTimes(const std::vector<std::string_view> &w)
{
    std::vector<std::string> times;
    // Starts after the first word, which the caller checks, and goes by pairs of time and "UTC".
    // One bad pair empties the result, which the caller takes as a refusal.
    for (std::size_t i = 1; i + 1 < w.size(); i += 2) {
        if (!sameWord(w[i + 1], "UTC") || w[i].size() != 4 || !wholeNumber(w[i]))
            return {};
        times.emplace_back(w[i]);
    }
    return times;
}

// A list cut short (a download closed early, a copy saved in part) reads like a shorter
// one: only a last line with its line end and days with the first day's frequencies, row
// for row, tell a whole list.
bool endsWhole(std::string_view text, const FluxList &list)
{
    if (text.empty() || text.back() != '\n')
        return false;
    // Needs at least one day; readFluxList rules out an empty list before it calls this.
    const std::vector<FluxRow> &first = list.days.front().rows;
    return !first.empty() && std::all_of(list.days.begin(), list.days.end(), [&first](const FluxDay &day) {
        // With both ends given, std::equal compares the lengths too, so a last day that lacks its
        // final rows fails.
        return std::equal(day.rows.begin(), day.rows.end(), first.begin(), first.end(),
                          [](const FluxRow &a, const FluxRow &b) { return a.mhz == b.mhz; });
    });
}

} // namespace

bool FluxDay::hasValues() const
{
    // Rows alone are not enough: a day whose numbers were all negative in the text has rows with
    // every column empty.
    return std::any_of(rows.begin(), rows.end(), [](const FluxRow &row) {
        return std::any_of(row.values.begin(), row.values.end(),
                           [](const std::optional<int> &v) { return v.has_value(); });
    });
}

Outcome<FluxList> readFluxList(std::string_view text)
{
    if (text.size() > kMaxFluxListSize)
        return CheckMessage{"一覧が大きすぎます（1 MiB まで）"};
    // A copy saved by an editor on another system may begin with a byte order mark.
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    if (text.substr(0, kByteOrderMark.size()) == kByteOrderMark)
        text.remove_prefix(kByteOrderMark.size());
    FluxList list;
    std::vector<std::string> headingNames;
    bool haveTimes = false;
    std::size_t begin = 0;
    while (begin < text.size()) {
        std::size_t end = text.find('\n', begin);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view line = text.substr(begin, end - begin);
        begin = end + 1;
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        const std::vector<std::string_view> w = words(line);
        constexpr std::string_view kIssued = ":Issued:";
        if (line.substr(0, kIssued.size()) == kIssued) {
            const std::string_view rest = line.substr(kIssued.size());
            const std::size_t start = rest.find_first_not_of(" \t");
            list.issued = start == std::string_view::npos ? std::string() : std::string(rest.substr(start));
            continue;
        }
        if (w.empty() || w[0].front() == '#' || w[0].front() == ':')
            continue;

        if (headingNames.empty()) {
            if (!sameWord(w[0], "Freq"))
                return CheckMessage{kNotAList};
            const std::size_t after = line.find(w[0]) + w[0].size();
            headingNames = names(line.substr(after));
            if (headingNames.empty())
                return CheckMessage{kNotAList};
            continue;
        }
        if (!haveTimes) {
            const std::vector<std::string> times = noonTimes(w);
            if (!sameWord(w[0], "MHZ") || times.empty())
                return CheckMessage{kNotAList};
            // Names that hold one blank each can only be told apart by the count of times.
            if (headingNames.size() != times.size()) {
                std::vector<std::string> single;
                for (const std::string &name : headingNames)
                    for (const std::string_view word : words(name))
                        single.emplace_back(word);
                if (single.size() != times.size())
                    return CheckMessage{kNotAList};
                headingNames = single;
            }
            for (std::size_t i = 0; i < times.size(); ++i)
                list.observatories.push_back({headingNames[i], times[i]});
            haveTimes = true;
            continue;
        }
        if (std::optional<FluxDay> day = dateLine(w)) {
            list.days.push_back(std::move(*day));
            continue;
        }
        const std::optional<int> mhz = wholeNumber(w[0]);
        // A row with fewer values than observatories was cut off, as a list sent in part is.
        if (!mhz || *mhz <= 0 || list.days.empty() || w.size() - 1 != list.observatories.size())
            return CheckMessage{kNotAList};
        FluxRow row{*mhz, std::vector<std::optional<int>>(list.observatories.size())};
        for (std::size_t i = 1; i < w.size(); ++i) {
            const std::optional<int> value = wholeNumber(w[i]);
            if (!value)
                return CheckMessage{kNotAList};
            if (*value >= 0)
                row.values[i - 1] = *value;
        }
        list.days.back().rows.push_back(std::move(row));
    }
    if (!haveTimes || list.days.empty() || !endsWhole(text, list))
        return CheckMessage{kNotAList};
    return list;
}
