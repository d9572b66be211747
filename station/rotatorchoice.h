// Which rotator to open and how to point it, read from the [ROTATOR] texts (the command's
// options already put over the settings' where given), with the messages both faces give.
#pragma once

#include "calc/outcome.h"
#include "settings/rotatorsettings.h"
#include "station/pointing.h"
#include "station/rotatoraddress.h"
#include "station/target.h"

#include <optional>
#include <string>

struct RotatorChoice
{
    RotatorAddress address;
    double lowestElevationDeg = 5;
    double toleranceDeg = 0.2;
    double slewDegPerS = 2;
    std::string parkAzimuth = "0", parkElevation = "90"; // read when the park is the target
};

// The settings with a rotctld given over them: its "HOST[:PORT]" sets any serial model aside.
RotatorSettings withRotctld(RotatorSettings texts, const std::string &address);

// A serial model where MODEL is filled in, else the network model at HOST (with PORT where
// given, localhost:4533 where neither); MIN_EL 5, TOLERANCE 0.2, SLEW 2 and the park at 0/90
// where empty.
Outcome<RotatorChoice> readRotatorChoice(const RotatorSettings &texts);

// The fields of a target as typed, "" where not: a fixed place, the cold sky's own place, its
// offset from the sun, the satellite's longitude and the dish's pointing offsets.
struct TargetFields
{
    std::string az, el, coldAz, coldEl, coldOffset = "15", satelliteLongitude = "26.0", offsetAz, offsetEl;
};

// Fills the request's numbers for its kind (the park from the choice), or the first field's
// message; a cold sky with its own place is a fixed one.
std::optional<CheckMessage> readTargetFields(const TargetFields &fields, const RotatorChoice &choice,
                                             PointingRequest &request);

// The [ROTATOR] texts checked as the rotator reads them, the park too: the message of the first
// that does not read. For the station dialog, before it saves them.
std::optional<CheckMessage> checkRotatorSettings(const RotatorSettings &texts);

// The pointing's settings from the choice, with the deadline given (0: from the slew).
PointingSettings pointingSettings(const RotatorChoice &choice, std::chrono::milliseconds deadline);

// "Антенна AZ= 180.0 EL= 30.0": a position as the reports say it.
std::string positionLine(const char *what, const RotatorPosition &position);

// How a pointing ended, in one line naming the rotator and the last position read; "" where
// it arrived.
std::string pointingEnd(const RotatorAddress &address, const PointingOutcome &outcome);
