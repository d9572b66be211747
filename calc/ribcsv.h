// The rib table as CSV for a spreadsheet or a machine.
#pragma once

#include "calc/ribprofile.h"

#include <string>
#include <vector>

// The header "x_mm,y_mm", then the table's rows with three decimals.
std::vector<std::string> ribTableCsvLines(const RibDesign &design);

// The same lines, each followed by CR LF.
std::string ribTableCsv(const RibDesign &design);
