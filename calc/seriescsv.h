// A series of sun-noise readings from a CSV file: columns sun_v,cold_v or sun_db, and an
// optional time_utc and sun_db_measured, found by their names in any order.
#pragma once

#include "calc/gtseries.h"

#include <string>
#include <vector>

// The largest readings file read, and the most readings in one series; more is refused, never
// read in part (a day of one reading a second is 86400).
constexpr std::size_t kMaxReadingsFileSize = 4 * 1024 * 1024;
constexpr std::size_t kMaxSeriesReadings = 100000;

// The readings, or a message that names the file, the line and the column that cannot be read.
Outcome<std::vector<SeriesReading>> readSeriesCsv(const std::string &text, const std::string &fileName);

// Sun-noise readings in dB as that file holds them: "sun_db,time_utc" (the time where any
// reading has one), then a row a reading; where the program measured them, a last column
// sun_db_measured holds each figure whole, so that the file gives back the very numbers.
std::vector<std::string> sunNoiseCsvLines(const std::vector<SeriesReading> &readings);
