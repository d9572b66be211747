// What no dish has.
#include "calc/plausibility.h"

#include "runtime/conversions.h"
#include "runtime/exceptions.h"

#include <cmath>
#include <limits>

namespace {

// Past a terahertz no dish is a dish, nor past a kilometre.
constexpr double kHighestMhz = 1e6;
constexpr double kLargestMm = 1e6;
constexpr double kLargestVolts = 1e6;

// StrToFloat throws on a text that is no number. Here that becomes nothing, which firstBreaking
// takes as no finding.
std::optional<double> numberOf(const std::string &text)
{
    try {
        return StrToFloat(text);
    } catch (const Exception &) {
        return std::nullopt;
    }
}

struct Rule
{
    // A reference, not a copy: a Rule is good only while the fields it was built from live, which
    // holds for the lists made inside the calls below.
    const std::string &text;
    const char *name;
    const char *unit;
    double low;  // the value must be above this
    double high; // and at most this
    const char *why;
};

// The rules are tried in list order, so with several bad values the first listed is the one
// reported. With limits 0 and 100, "0" and "120" break the rule while "100" passes. Infinities and
// NaN are passed over like texts that are no numbers.
std::optional<std::string> firstBreaking(std::initializer_list<Rule> rules)
{
    for (const Rule &rule : rules) {
        const std::optional<double> value = numberOf(rule.text);
        if (value && std::isfinite(*value) && !(*value > rule.low && *value <= rule.high))
            return std::string(rule.name) + " " + rule.text + rule.unit + " はありえない値です: " + rule.why;
    }
    return std::nullopt;
}

} // namespace

std::optional<std::string> implausibleDesign(const DesignFields &fields)
{
    return firstBreaking({
        {fields.freq, "周波数", " MHz", 0, kHighestMhz, "0 より大きく 1 THz までです"},
        {fields.diameter, "直径", " mm", 0, kLargestMm, "0 より大きく 1 km までです"},
        {fields.efficiency, "開口効率", " %", 0, 100, "0 % より大きく 100 % までです"},
        {fields.fd, "f/D比", "", 0, 100, "0 より大きい値です"},
    });
}

std::optional<std::string> implausibleExistingDish(const ExistingDishFields &fields)
{
    return firstBreaking({
        {fields.diameter, "直径", " mm", 0, kLargestMm, "0 より大きく 1 km までです"},
        {fields.depth, "深さ", " mm", 0, kLargestMm, "0 より大きい値です"},
    });
}

std::optional<std::string> implausibleSunNoise(const SunNoiseFields &fields, const std::string &sun,
                                               const std::string &cold)
{
    // The sun's voltage may be 0 while the cold sky's may not. As the lower limit is exclusive,
    // the sun's is set to the nearest double below zero: 0 lies above it and passes, -0.1 does
    // not.
    return firstBreaking({
        {fields.solarFlux, "ソーラーフラックス", " sfu", 0, 1e9, "太陽の電波フラックスは正の値です"},
        {fields.mhz, "周波数", " MHz", 0, kHighestMhz, "0 より大きく 1 THz までです"},
        {sun, "太陽の AF 電圧", " V", -std::numeric_limits<double>::denorm_min(), kLargestVolts, "電圧は 0 以上です"},
        {cold, "コールドスカイの AF 電圧", " V", 0, kLargestVolts, "電圧は 0 より大きい値です"},
    });
}

std::optional<CheckMessage> refuseImplausibleSunNoise(const SunNoiseFields &fields)
{
    // Both voltages keep their default "1", which lies inside their limits, so only the flux or
    // the frequency can be the cause.
    if (const std::optional<std::string> why = implausibleSunNoise(fields))
        return CheckMessage{*why};
    return std::nullopt;
}
