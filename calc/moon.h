// The moon for a station: its place, distance and size, the echo's path loss and Doppler
// shift, and with the station's dish and receiver its noise and the own echo's strength.
#pragma once

#include "calc/budget.h"
#include "calc/outcome.h"
#include "physics/moonposition.h"

#include <optional>
#include <string>
#include <vector>

inline constexpr double kMoonStartMhz = 1296;
inline constexpr double kEchoStartBandwidthHz = 50;

struct MoonFields
{
    std::string locator;
    std::optional<std::string> time; // the time given, to the second; `now` where not given
    std::optional<std::string> mhz;  // 1296 where not given
    // The dish and its receiver, as the budget reads them, where a diameter is given; their
    // frequency is the one above.
    std::optional<BudgetFields> station;
    std::optional<std::string> powerW;
    std::optional<std::string> txLossDb;
    std::optional<std::string> bandwidthHz; // of the echo's receiver, 50 where not given
    std::optional<std::string> measuredDb;  // moon noise measured
};

struct MoonResult
{
    GeoPosition where;
    UtcTime time;
    double mhz = 0;
    MoonPlace place;
    std::optional<BudgetInputs> station;
    std::optional<double> transmitW; // after the feed line
    double bandwidthHz = kEchoStartBandwidthHz;
    ReportLines lines;
};

// The checked fields and the report: "Луна EL= …  AZ= …", "Расстояние … км", "Диаметр … гр",
// "Потери EME … db", "Доплер … Hz"; with a dish "Заполнение … %", "Шум Луны … db"; with a
// power "Эхо S/N … db"; with a measured moon noise "Tсист по Луне … K". The moon below the
// horizon is said in one line after its place.
Outcome<MoonResult> calculateMoon(const MoonFields &fields, const UtcTime &now);

// The same at another time, for a table that follows the clock or a chart of the hours ahead.
MoonResult moonAt(const MoonResult &inputs, const UtcTime &time);

// The own echo's S/N in dB, where a dish, a receiver and a power are known.
std::optional<double> echoSnrOf(const MoonResult &result);

// The moon over the hours from the result's time, for a chart.
struct MoonHour
{
    double hours = 0; // from the result's time
    double elevation = 0;
    std::optional<double> echoSnrDb; // with a dish, a receiver and a power, the moon above the horizon
};
std::vector<MoonHour> moonHours(const MoonResult &result, int hours = 24, int stepMinutes = 15);

// The chart's marks along the bottom: every 3 hours of UTC from the first after the start,
// each its hours from the start and "21:00".
struct HourMark
{
    double hours = 0;
    std::string label;
};
std::vector<HourMark> hourMarks(double startHourUtc, double spanHours);
