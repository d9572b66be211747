// The rib table as CSV: numbers need no quoting, so every field stands bare.
#include "calc/ribcsv.h"

#include "runtime/formatting.h"

std::vector<std::string> ribTableCsvLines(const RibDesign &design)
{
    std::vector<std::string> lines{"x_mm,y_mm"};
    for (const RibPoint &point : ribTablePoints(design.diameter, design.fd, design.step))
        lines.push_back(fixedDecimals(point.x.value(), 3) + "," + fixedDecimals(point.y.value(), 3));
    return lines;
}

std::string ribTableCsv(const RibDesign &design)
{
    std::string csv;
    for (const std::string &line : ribTableCsvLines(design))
        csv += line + "\r\n";
    return csv;
}
