// Reading a series from CSV.
#include "calc/seriescsv.h"

#include "calc/utctime.h"

#include <algorithm>
#include <utility>

namespace {

std::vector<std::string> fields(const std::string &line)
{
    std::vector<std::string> found{""};
    for (const char c : line) {
        if (c == ',')
            found.emplace_back();
        else if (c != '\r')
            found.back() += c;
    }
    for (std::string &field : found) {
        while (!field.empty() && field.back() == ' ')
            field.pop_back();
        field.erase(0, field.find_first_not_of(' ') == std::string::npos ? field.size() : field.find_first_not_of(' '));
    }
    return found;
}

} // namespace

Outcome<std::vector<SeriesReading>> readSeriesCsv(const std::string &text, const std::string &fileName)
{
    // Each line with its number in the file; blank lines are passed over.
    std::vector<std::pair<std::size_t, std::string>> lines;
    std::size_t begin = 0;
    for (std::size_t number = 1; begin < text.size(); ++number) {
        const std::size_t end = std::min(text.find('\n', begin), text.size());
        const std::string line = text.substr(begin, end - begin);
        if (line.find_first_not_of(" \r") != std::string::npos)
            lines.emplace_back(number, line);
        begin = end + 1;
    }
    const CheckMessage noHeader{fileName + " の最初の行は sun_v,cold_v か sun_db の見出しにしてください"};
    if (lines.empty())
        return noHeader;
    const std::vector<std::string> header = fields(lines[0].second);
    const auto column = [&header](const char *name) {
        const auto at = std::find(header.begin(), header.end(), name);
        return at == header.end() ? -1 : int(at - header.begin());
    };
    const int sun = column("sun_v");
    const int cold = column("cold_v");
    const int sunDb = column("sun_db");
    const int time = column("time_utc");
    const bool volts = sun >= 0 && cold >= 0;
    const bool decibels = sunDb >= 0 && sun < 0 && cold < 0;
    if (volts == decibels || (volts && sunDb >= 0))
        return noHeader;

    std::vector<SeriesReading> readings;
    std::vector<std::size_t> lineNumbers;
    for (std::size_t row = 1; row < lines.size(); ++row) {
        const std::vector<std::string> values = fields(lines[row].second);
        if (values.size() != header.size())
            return CheckMessage{fileName + " の " + std::to_string(lines[row].first)
                                + " 行目が読めません（列の数が違います）"};
        SeriesReading reading;
        reading.volts = volts;
        if (volts) {
            reading.sun = values[std::size_t(sun)];
            reading.cold = values[std::size_t(cold)];
        } else {
            reading.sunDb = values[std::size_t(sunDb)];
        }
        if (time >= 0) {
            reading.time = values[std::size_t(time)];
            const std::string where = fileName + " の " + std::to_string(lines[row].first) + " 行目";
            if (!reading.time.empty() && !readReadingTime(reading.time))
                return CheckMessage{where + "の時刻 '" + reading.time
                                    + "' が読めません（2025-02-16T10:00Z か 2025-02-16T10:00:30Z のように UTC で）"};
        }
        readings.push_back(reading);
        lineNumbers.push_back(lines[row].first);
    }
    // A time column is all times or all blank: some of each would date a part of the series only.
    const auto timed = [](const SeriesReading &r) { return !r.time.empty(); };
    const auto blank = std::find_if_not(readings.begin(), readings.end(), timed);
    if (blank != readings.end() && std::any_of(readings.begin(), readings.end(), timed))
        return CheckMessage{fileName + " の " + std::to_string(lineNumbers[std::size_t(blank - readings.begin())])
                            + " 行目に時刻がありません: time_utc はどの行にも入れるか、どの行にも入れないでください"};
    if (readings.empty())
        return CheckMessage{fileName + " に読み取りがありません"};
    return readings;
}
