// Maidenhead locators, as radio amateurs give their station's place.
#pragma once

#include "physics/geoposition.h"

#include <optional>
#include <string>

// The centre of the locator's square: 4, 6, 8 or 10 characters in any case ("JO65",
// "KP20le", "FN31pr54"); nothing for any other text.
std::optional<GeoPosition> locatorCentre(const std::string &locator);

// The locator as it is written: fields upper case, subsquares lower case ("KP20le").
std::string canonicalLocator(const std::string &locator);
