// The log as CSV (RFC 4180, UTF-8, a header, one row a record, CR LF) and as a table.
#pragma once

#include "journal/measurementlog.h"

#include <string>
#include <vector>

std::string logCsv(const std::vector<LogRecord> &records);
std::vector<std::string> logTableLines(const std::vector<LogRecord> &records);
// One CSV field, quoted where it must be.
std::string csvField(const std::string &text);
