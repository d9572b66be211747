// Values that no dish can have: the calculator's pages compute them all the same, and the
// command line says in one Japanese line which value it is and why.
#pragma once

#include "calc/design.h"
#include "calc/existingdish.h"
#include "calc/sunnoise.h"

#include <optional>
#include <string>

// The first implausible value of the fields, or nothing; texts that are no numbers are the
// calculation's to refuse, not these.
std::optional<std::string> implausibleDesign(const DesignFields &fields);
std::optional<std::string> implausibleExistingDish(const ExistingDishFields &fields);
std::optional<std::string> implausibleSunNoise(const SunNoiseFields &fields, const std::string &sun = "1",
                                               const std::string &cold = "1");

// The refusal of a flux or frequency no sun-noise measurement can have, for what is built
// beyond the pages; nothing where both are plausible or are the page's own to refuse.
std::optional<CheckMessage> refuseImplausibleSunNoise(const SunNoiseFields &fields);
