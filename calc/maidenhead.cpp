// Maidenhead locators: pairs of field letters (A to R), square digits, subsquare letters
// (A to X), extended square digits and extended subsquare letters.
#include "calc/maidenhead.h"

#include <cctype>

namespace {

// The count of steps in each pair of characters, and the first character of the pair.
struct Pair
{
    int steps;
    char first;
};
constexpr Pair kPairs[] = {{18, 'A'}, {10, '0'}, {24, 'A'}, {10, '0'}, {24, 'A'}};

} // namespace

std::optional<GeoPosition> locatorCentre(const std::string &locator)
{
    const std::size_t pairs = locator.size() / 2;
    if (locator.size() % 2 != 0 || pairs < 2 || pairs > 5)
        return std::nullopt;
    double longitude = -180;
    double latitude = -90;
    double lonCell = 360;
    double latCell = 180;
    for (std::size_t i = 0; i < pairs; ++i) {
        const Pair pair = kPairs[i];
        lonCell /= pair.steps;
        latCell /= pair.steps;
        const auto step = [pair](char c) {
            const int value = (pair.first == '0' ? c : std::toupper(static_cast<unsigned char>(c))) - pair.first;
            return value >= 0 && value < pair.steps ? value : -1;
        };
        const int lon = step(locator[2 * i]);
        const int lat = step(locator[2 * i + 1]);
        if (lon < 0 || lat < 0)
            return std::nullopt;
        longitude += lon * lonCell;
        latitude += lat * latCell;
    }
    return GeoPosition{latitude + latCell / 2, longitude + lonCell / 2};
}

std::string canonicalLocator(const std::string &locator)
{
    std::string written = locator;
    for (std::size_t i = 0; i < written.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(written[i]);
        // Characters 1-2 and 5-6 and 9-10 are letters: the first pair upper case, the others lower.
        written[i] = char(i < 2 ? std::toupper(c) : std::tolower(c));
    }
    return written;
}
