// The noise temperature of a receiving system at the antenna terminal, from its parts.
#pragma once

// T = 290·(10^(NF/10) − 1) of a noise figure in dB, and back.
double noiseTemperatureOfFigureK(double noiseFigureDb);
double noiseFigureOfTemperatureDb(double temperatureK);

// The cold sky's 2.725 K and the galaxy's 25.2·(f/408 MHz)^(−2.75) K, the average sky.
double skyTemperatureK(double mhz);

// The ground the spillover sees: half of its 290 K times what the feed spills, 1 − ε_s.
double spilloverGroundK(double spilloverEfficiency);

struct SystemTemperatureParts
{
    double skyK = 0;
    double groundK = 0;
    double lossDb = 0; // before the preamplifier, at 290 K
    double receiverK = 0;
};

struct SystemTemperature
{
    double skyK = 0;
    double groundK = 0;
    double lossK = 0;     // 290·(L − 1)
    double receiverK = 0; // L·T_rx, as it counts at the antenna terminal
    double totalK = 0;
};
SystemTemperature systemTemperature(const SystemTemperatureParts &parts);
