// A series of sun-noise readings from a CSV file: columns sun_v,cold_v or sun_db, and an
// optional time_utc, in any order, with a header.
#pragma once

#include "calc/gtseries.h"

#include <string>
#include <vector>

// The readings, or a message that names the file and the row that cannot be read.
Outcome<std::vector<SeriesReading>> readSeriesCsv(const std::string &text, const std::string &fileName);
