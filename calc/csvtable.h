// The one reader of the CSV files a user gives (readings, dish points): RFC 4180 quotes, a UTF-8
// byte-order mark, LF or CR LF, the delimiter `,`, `;` or a tab as the first line has it, and
// fields trimmed of the blanks outside their quotes. Every message names the file and the line.
#pragma once

#include "calc/outcome.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

struct CsvRecord
{
    std::size_t line = 0; // where the record starts in the file, from 1
    std::vector<std::string> fields;
};

struct CsvTable
{
    std::string fileName;
    char delimiter = ',';
    std::vector<CsvRecord> records; // blank lines left out

    // "r.csv の 4 行目", and with a column ", 2 列目（cold_v）".
    std::string where(std::size_t line) const;
    std::string where(std::size_t line, std::size_t column, const std::string &name) const;
};

Outcome<CsvTable> readCsv(const std::string &text, const std::string &fileName);

// The places of the named columns in a header, each found by its name in any order; a name
// not there is nothing. A name twice, or a header that names none of `known`, is refused
// with the names it expects (`expected`, as the message shows them).
struct CsvColumns
{
    std::vector<std::optional<std::size_t>> at; // in the order of `known`
};
Outcome<CsvColumns> findColumns(const CsvTable &table, const std::vector<std::string> &known,
                                const std::string &expected);

// A field read as a number by the program's conversion; the message names its line and
// column, and says why.
Outcome<double> csvNumber(const CsvTable &table, const CsvRecord &record, std::size_t column, const std::string &name);
