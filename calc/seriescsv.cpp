// Reading a series from CSV.
#include "calc/seriescsv.h"

#include "calc/csvtable.h"
#include "calc/utctime.h"
#include "runtime/formatting.h"
#include "runtime/visibletext.h"

#include <algorithm>
#include <charconv>
#include <utility>

namespace {

// The reader looks this heading up and the writer puts it out, so both must share the one constant
// for a written file to be read back.
constexpr const char *kMeasuredColumn = "sun_db_measured";

// The measured figure's cell, read whole: it was written to give back the very number.
Outcome<std::optional<double>> measuredNumber(const CsvTable &table, const CsvRecord &record, std::size_t column)
{
    // The index is used unchecked: readSeriesCsv first refuses a record whose field count differs
    // from the heading row's.
    const std::string &field = record.fields[column];
    // A blank cell is no error. It gives an empty optional, so rows with and without a measured
    // figure can share one file.
    if (field.empty())
        return std::optional<double>();
    double value = 0;
    const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), value);
    // from_chars stops at the first character it cannot use and still reports success, so "4.14x"
    // is caught only by the comparison with the end of the field.
    if (error != std::errc() || end != field.data() + field.size())
        return CheckMessage{table.where(record.line, column, kMeasuredColumn) + "の '" + excerpt(field)
                            + "' は数ではありません"};
    return std::optional<double>(value);
}

} // namespace

Outcome<std::vector<SeriesReading>> readSeriesCsv(const std::string &text, const std::string &fileName)
{
    const Outcome<CsvTable> read = readCsv(text, fileName);
    if (const auto *message = std::get_if<CheckMessage>(&read))
        return *message;
    // This refers into `read`, which therefore has to live as long as the table is used.
    const CsvTable &table = std::get<CsvTable>(read);
    const std::string expected = "sun_v,cold_v か sun_db";
    const Outcome<CsvColumns> found
        = findColumns(table, {"sun_v", "cold_v", "sun_db", "time_utc", kMeasuredColumn}, expected);
    if (const auto *message = std::get_if<CheckMessage>(&found))
        return *message;
    const std::vector<std::optional<std::size_t>> &at = std::get<CsvColumns>(found).at;
    const std::optional<std::size_t> sun = at[0], cold = at[1], sunDb = at[2], time = at[3], measured = at[4];
    const bool volts = sun && cold;
    const bool decibels = sunDb && !sun && !cold;
    // Refused are a lone sun_v or cold_v, either of them beside sun_db, and all three together:
    // the last makes `volts` true, so it needs its own test.
    if ((!volts && !decibels) || (volts && sunDb))
        return CheckMessage{fileName + " の最初の行は " + expected + " の見出しにしてください"};

    // Record 0 is the heading row, hence the minus one: 100000 readings pass and 100001 are
    // refused.
    if (table.records.size() - 1 > kMaxSeriesReadings)
        return CheckMessage{fileName + " の読み取りは " + std::to_string(table.records.size() - 1)
                            + " 個です: 一つの系列は " + std::to_string(kMaxSeriesReadings) + " 個までです"};
    const std::size_t width = table.records.front().fields.size();
    std::vector<SeriesReading> readings;
    std::vector<std::size_t> lineNumbers;
    for (std::size_t row = 1; row < table.records.size(); ++row) {
        const CsvRecord &record = table.records[row];
        if (record.fields.size() != width)
            return CheckMessage{table.where(record.line) + "が読めません（列の数が違います）"};
        // Each reading's numbers as the page will read them, so that a bad one is named here.
        for (const auto &[column, name] : {std::pair{volts ? sun : sunDb, volts ? "sun_v" : "sun_db"},
                                           std::pair{volts ? cold : std::nullopt, "cold_v"}}) {
            // On a decibels file the second pair has no column, so only sun_db is checked.
            if (!column)
                continue;
            // The number is read for the check alone; the reading keeps the cell's text.
            const Outcome<double> value = csvNumber(table, record, *column, name);
            if (const auto *message = std::get_if<CheckMessage>(&value))
                return *message;
        }
        SeriesReading reading;
        reading.volts = volts;
        reading.sun = volts ? record.fields[*sun] : std::string();
        reading.cold = volts ? record.fields[*cold] : std::string();
        reading.sunDb = volts ? std::string() : record.fields[*sunDb];
        // Beside voltages a sun_db_measured column is neither read nor checked.
        if (measured && !volts) {
            const Outcome<std::optional<double>> number = measuredNumber(table, record, *measured);
            if (const auto *message = std::get_if<CheckMessage>(&number))
                return *message;
            reading.sunDbMeasured = std::get<std::optional<double>>(number);
        }
        if (time) {
            reading.time = record.fields[*time];
            // A blank time passes here, because whether blanks are allowed depends on the other
            // rows and is settled after the loop.
            if (!reading.time.empty() && !readReadingTime(reading.time))
                return CheckMessage{
                    table.where(record.line, *time, "time_utc") + "の時刻 '" + excerpt(reading.time)
                    + "' が読めません（2025-02-16T10:00Z か 2025-02-16T10:00:30Z のように UTC で、1900 年から 2199 年まで）"};
        }
        readings.push_back(reading);
        // Kept in step with `readings`, so that an index there finds its line in the file.
        lineNumbers.push_back(record.line);
    }
    // A time column is all times or all blank: some of each would date a part of the series only.
    const auto timed = [](const SeriesReading &r) { return !r.time.empty(); };
    const auto blank = std::find_if_not(readings.begin(), readings.end(), timed);
    // With times in the first and third rows only, `blank` is the second and its line is named. If
    // all are blank, any_of is false and the series passes undated.
    if (blank != readings.end() && std::any_of(readings.begin(), readings.end(), timed))
        return CheckMessage{table.where(lineNumbers[std::size_t(blank - readings.begin())])
                            + "に時刻がありません: time_utc はどの行にも入れるか、どの行にも入れないでください"};
    if (readings.empty())
        return CheckMessage{fileName + " に読み取りがありません"};
    return readings;
}

std::vector<std::string> sunNoiseCsvLines(const std::vector<SeriesReading> &readings)
{
    // The first pass settles which columns the file has, since the heading comes before the rows
    // and one reading is enough to call for a column.
    bool timed = false;
    bool measured = false;
    for (const SeriesReading &reading : readings) {
        timed = timed || !reading.time.empty();
        measured = measured || measuredSunDb(reading);
    }
    std::string header = timed ? "sun_db,time_utc" : "sun_db";
    std::vector<std::string> lines{measured ? header + "," + kMeasuredColumn : header};
    for (const SeriesReading &reading : readings) {
        std::string line = timed ? reading.sunDb + "," + reading.time : reading.sunDb;
        if (measured) {
            // The comma is written even when this reading has no measured figure, so that the row
            // has as many fields as the heading, which readSeriesCsv insists on.
            line += ',';
            if (const std::optional<double> number = measuredSunDb(reading))
                line += shortestText(*number);
        }
        lines.push_back(line);
    }
    return lines;
}
