// The station budget: what a dish and a receiver should measure of the sun, and what a
// measurement says back of the gain and of the noise, with exact constants.
#pragma once

#include "physics/radiometerinterval.h"
#include "physics/systemtemperature.h"

#include <optional>

// The ground the spillover sees where no feed is modelled.
inline constexpr double kGroundWithoutFeedK = 15;

struct BudgetInputs
{
    double mhz = 0;
    std::optional<double> diameterM;
    double efficiency = 0.55;      // of the aperture, where the gain comes from the diameter
    std::optional<double> gainDbi; // given: a Yagi array, or a dish measured
    std::optional<double> systemK; // given whole, or from its parts:
    double noiseFigureDb = 0;
    double lossDb = 0; // before the preamplifier, at 290 K
    std::optional<double> skyK;
    std::optional<double> groundK;
    std::optional<double> spillover; // the feed model's ε_s, for the ground it sees
    double fluxSfu = 0;
    double sunDiameterDeg = 0.5;
    std::optional<double> measuredDb;  // sun noise measured
    std::optional<double> groundYDb;   // the rise from cold sky to the ground at 290 K
    std::optional<double> bandwidthHz; // with the integration time, a reading's uncertainty
    std::optional<double> integrationS;
    double fluxError = 0.05; // relative
};

struct BudgetMeasured
{
    double y = 0;
    double gtDb = 0;         // measured G/T, the sun-size correction in
    double differenceDb = 0; // measured G/T less the predicted
    double efficiency = 0;   // as the measurement implies it, T_sys as modelled
    double systemK = 0;      // as it implies it, the gain as modelled
};

struct Budget
{
    double wavelengthM = 0;
    double gain = 0;
    std::optional<double> beamwidthDeg; // with a diameter
    double sunSizeK = 1;
    double skyK = 0;
    double groundK = 0;
    SystemTemperature system; // its parts as the model has them; totalK the one used
    double gtDb = 0;
    double sunK = 0;
    double y = 0;
    double sunNoiseDb = 0;
    std::optional<BudgetMeasured> measured;
    std::optional<double> groundSystemK;          // T_sky + T_r from the ground against cold sky
    std::optional<double> sunAndGroundEfficiency; // the gain the sun gives with that T_sys
    std::optional<DecibelInterval> accuracy;      // of a G/T figure, 95 %
};

// The model; the caller has checked every input for its range (positive, a noise rise above 1).
Budget stationBudget(const BudgetInputs &inputs);

// A receiver's noise temperature from a hot/cold measurement: T_rx = (T_hot − Y·T_cold)/(Y − 1).
double yFactorTemperatureK(double hotK, double coldK, double yDb);
// A noise source's hot temperature from its excess noise ratio: 290·(1 + 10^(ENR/10)).
double hotOfEnrK(double enrDb);
