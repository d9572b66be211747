// The log's CSV and its table of lines.
#include "journal/logcsv.h"

#include "runtime/formatting.h"

#include <cstdio>
#include <iterator>

namespace {

std::string number(const std::optional<double> &value, int decimals)
{
    return value ? fixedDecimals(*value, decimals) : std::string();
}

} // namespace

std::string csvField(const std::string &text)
{
    if (text.find_first_of(",\"\r\n") == std::string::npos)
        return text;
    std::string quoted = "\"";
    for (const char c : text)
        quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    return quoted + "\"";
}

std::string logCsv(const std::vector<LogRecord> &records)
{
    std::string csv = "id,time_utc,locator,sun_el,sun_az,mhz,flux,flux_source,n,mean_y,sun_db,sun_db_sd,gt_db,"
                      "gt_ci95,k,gt_corrected,note,gt_ci_minus,gt_ci_plus\r\n";
    for (const LogRecord &r : records) {
        const std::optional<GtInterval> &interval = r.gtInterval;
        const auto ofInterval = [&interval](double GtInterval::*end) {
            return interval ? fixedDecimals((*interval).*end, 3) : std::string();
        };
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
                                      ofInterval(&GtInterval::plus)};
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
    std::vector<std::string> lines{"Время UTC          MHz       G/T db/k        n  Станция   Заметка"};
    for (const LogRecord &r : records) {
        std::string gt = twoDecimals(r.gtDb) + (r.gtInterval ? " " + intervalText(*r.gtInterval) : "");
        char line[512];
        std::snprintf(line, sizeof line, "%-18s %-9s %-15s %-2d %-9s %s", r.timeUtc.c_str(),
                      fixedDecimals(r.mhz, 1).c_str(), gt.c_str(), r.n, r.locator.c_str(), r.note.c_str());
        lines.emplace_back(line);
    }
    return lines;
}
