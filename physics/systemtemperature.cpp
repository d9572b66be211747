// System temperature from its parts.
#include "physics/systemtemperature.h"

#include "physics/constants.h"
#include "physics/radio.h"

#include <cmath>

// Turns noise figures, sky, spillover and loss into kelvin and adds them up at the antenna
// terminal. systemTemperature expects parts already in kelvin, except the loss in dB.
double noiseTemperatureOfFigureK(double noiseFigureDb)
{
    return kRoomTemperatureK * (ratioOfDecibels(noiseFigureDb) - 1);
}

double noiseFigureOfTemperatureDb(double temperatureK)
{
    return decibels(1 + temperatureK / kRoomTemperatureK);
}

double skyTemperatureK(double mhz)
{
    return 2.725 + 25.2 * std::pow(mhz / 408, -2.75);
}

double spilloverGroundK(double spilloverEfficiency)
{
    // A spillover efficiency of 0.9 gives 0.5·290·0.1 = 14.5 K.
    return 0.5 * kRoomTemperatureK * (1 - spilloverEfficiency);
}

SystemTemperature systemTemperature(const SystemTemperatureParts &parts)
{
    const double loss = ratioOfDecibels(parts.lossDb);
    SystemTemperature t;
    t.skyK = parts.skyK;
    t.groundK = parts.groundK;
    t.lossK = kRoomTemperatureK * (loss - 1);
    // Loss counts twice: 3 dB, a ratio of about 2, adds some 290 K and doubles the receiver's
    // share.
    t.receiverK = loss * parts.receiverK;
    t.totalK = t.skyK + t.groundK + t.lossK + t.receiverK;
    return t;
}
