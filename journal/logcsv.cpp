// The log's CSV and its table of lines.
#include "journal/logcsv.h"

#include "runtime/formatting.h"
#include "runtime/visibletext.h"

#include <algorithm>
#include <iterator>

namespace {

// A value that is not there gives an empty field, so that a reader can tell "not known" from a
// measured zero.
std::string number(const std::optional<double> &value, int decimals)
{
    return value ? fixedDecimals(*value, decimals) : std::string();
}

} // namespace

std::string csvField(const std::string &text)
{
    // A field with no comma, quote or line break goes out as it is. Otherwise it is wrapped in
    // quotes and each quote inside is doubled: 5" dish, new becomes "5"" dish, new".
    if (text.find_first_of(",\"\r\n") == std::string::npos)
        return text;
    std::string quoted = "\"";
    for (const char c : text)
        quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    return quoted + "\"";
}

std::string logCsv(const std::vector<LogRecord> &records)
{
    // The names stand in the order of the fields array below. Nothing checks one against the
    // other, so a new column must be added to both at the same place.
    std::string csv = "id,time_utc,locator,sun_el,sun_az,mhz,flux,flux_source,n,mean_y,sun_db,sun_db_sd,gt_db,"
                      "gt_ci95,k,gt_corrected,note,gt_ci_minus,gt_ci_plus,predicted_sun_db\r\n";
    for (const LogRecord &r : records) {
        const std::optional<GtInterval> &interval = r.gtInterval;
        // The pointer to member picks which end of the interval is written; a record without an
        // interval leaves both columns empty.
        const auto ofInterval = [&interval](double GtInterval::*end) {
            return interval ? fixedDecimals((*interval).*end, 3) : std::string();
        };
        // gt_ci95 is half the interval's width: 0.4 below and 0.6 above give 0.500, while the two
        // ends themselves follow in gt_ci_minus and gt_ci_plus.
        const std::string fields[] = {std::to_string(r.id),
                                      r.timeUtc,
                                      r.locator,
                                      number(r.sunElevation, 2),
                                      number(r.sunAzimuth, 2),
                                      fixedDecimals(r.mhz, 3),
                                      std::to_string(r.flux),
                                      r.fluxSource,
                                      std::to_string(r.n),
                                      fixedDecimals(r.meanY, 6),
                                      fixedDecimals(r.sunNoiseDb, 3),
                                      fixedDecimals(r.sunNoiseSd, 3),
                                      fixedDecimals(r.gtDb, 3),
                                      interval ? fixedDecimals((interval->minus + interval->plus) / 2, 3) : "",
                                      number(r.k, 4),
                                      number(r.gtCorrected, 3),
                                      r.note,
                                      ofInterval(&GtInterval::minus),
                                      ofInterval(&GtInterval::plus),
                                      number(r.predictedSunDb, 3)};
        for (std::size_t i = 0; i < std::size(fields); ++i) {
            if (i > 0)
                csv += ',';
            csv += csvField(fields[i]);
        }
        csv += "\r\n";
    }
    return csv;
}

std::vector<std::string> logTableLines(const std::vector<LogRecord> &records)
{
    // The headings are a row like the others, so they count for the widths, and rows.front()
    // exists even when there are no records.
    std::vector<std::vector<std::string>> rows{{"Время UTC", "MHz", "G/T db/k", "n", "Станция", "Заметка"}};
    for (const LogRecord &r : records) {
        std::string gt = twoDecimals(r.gtDb);
        if (r.gtInterval)
            gt.append(" ").append(intervalText(*r.gtInterval));
        std::string note = r.note;
        // A line break in a note would split its row and a tab would upset the columns; the CSV
        // keeps both, inside quotes.
        std::replace_if(
            note.begin(), note.end(), [](char c) { return c == '\n' || c == '\r' || c == '\t'; }, ' ');
        rows.push_back({r.timeUtc, fixedDecimals(r.mhz, 1), gt, std::to_string(r.n), r.locator, note});
    }
    // Each column as wide as its widest cell, as a terminal shows it; the note ends the line.
    std::vector<std::size_t> widths(rows.front().size(), 0);
    for (const std::vector<std::string> &row : rows) {
        // The last cell is left out, so a long note widens nothing.
        for (std::size_t i = 0; i + 1 < row.size(); ++i)
            widths[i] = std::max(widths[i], terminalColumns(row[i]));
    }
    std::vector<std::string> lines;
    for (const std::vector<std::string> &row : rows) {
        std::string line;
        for (std::size_t i = 0; i < row.size(); ++i) {
            line += row[i];
            // The width is the largest of its column, so the unsigned difference cannot wrap. A
            // cell of 5 columns in a column of 8 gets 3 blanks and the 2 between columns.
            if (i + 1 < row.size())
                line.append(widths[i] - terminalColumns(row[i]) + 2, ' ');
        }
        // An empty note would otherwise leave the padding of the cell before it at the end of the
        // line.
        while (!line.empty() && line.back() == ' ')
            line.pop_back();
        lines.push_back(line);
    }
    return lines;
}
