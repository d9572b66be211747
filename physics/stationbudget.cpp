// The budget forward and backward.
#include "physics/stationbudget.h"

#include "physics/constants.h"
#include "physics/radio.h"
#include "physics/radiometerinterval.h"
#include "physics/sunnoise.h"

#include <cmath>

// Works forward from gain and system temperature to the sun's noise rise, then back from the
// measurements given. Either gainDbi or diameterM must be set, as the diameter is dereferenced
// when there is no gain.
Budget stationBudget(const BudgetInputs &in)
{
    Budget b;
    b.wavelengthM = wavelengthM(in.mhz);
    b.gain = in.gainDbi ? ratioOfDecibels(*in.gainDbi) : apertureGain(in.efficiency, *in.diameterM, b.wavelengthM);
    if (in.diameterM) {
        b.beamwidthDeg = halfPowerBeamwidthDeg(b.wavelengthM, *in.diameterM);
        // Without a diameter sunSizeK keeps its 1, the sun taken as a point.
        b.sunSizeK = sunSizeFactor(in.sunDiameterDeg, *b.beamwidthDeg).k;
    }
    b.skyK = in.skyK.value_or(skyTemperatureK(in.mhz));
    b.groundK = in.groundK ? *in.groundK : in.spillover ? spilloverGroundK(*in.spillover) : kGroundWithoutFeedK;
    b.system = systemTemperature({b.skyK, b.groundK, in.lossDb, noiseTemperatureOfFigureK(in.noiseFigureDb)});
    if (in.systemK)
        b.system.totalK = *in.systemK;
    // Read after the override, so that a given systemK sets G/T and the noise rise.
    const double tsys = b.system.totalK;
    b.gtDb = decibels(b.gain / tsys);
    b.sunK = sunAntennaTemperatureK(in.fluxSfu, b.gain, b.wavelengthM, b.sunSizeK);
    b.y = noiseRise(b.sunK, tsys);
    b.sunNoiseDb = decibels(b.y);

    if (in.measuredDb) {
        BudgetMeasured m;
        m.y = ratioOfDecibels(*in.measuredDb);
        // The sun-noise formula gives G/T of a point source; the disk's size puts K back.
        m.gtDb = decibels(gtRatioOfY(m.y, in.fluxSfu, b.wavelengthM, kExactSunNoise) * b.sunSizeK);
        m.differenceDb = m.gtDb - b.gtDb;
        const double efficiency
            = in.gainDbi && in.diameterM ? apertureEfficiency(b.gain, *in.diameterM, b.wavelengthM) : in.efficiency;
        // With T_sys held, Y − 1 is proportional to the gain and so to the efficiency: 0.55 with Y
        // predicted 5 and measured 4 gives 0.55·3/4 = 0.41.
        m.efficiency = efficiency * (m.y - 1) / (b.y - 1);
        m.systemK = b.sunK / (m.y - 1);
        b.measured = m;
    }
    if (in.groundYDb) {
        const double yg = ratioOfDecibels(*in.groundYDb);
        // Solves Y = (290 + T_r)/(T_sky + T_r) for T_r: a ratio of 5 over a 10 K sky gives (290 −
        // 50)/4 = 60 K.
        const double receiver = (kRoomTemperatureK - yg * b.skyK) / (yg - 1);
        b.groundSystemK = b.skyK + receiver;
        if (b.measured && in.diameterM) {
            // The sun's rise over that T_sys is the sun's antenna temperature, and with it the gain.
            const double sunK = *b.groundSystemK * (b.measured->y - 1);
            // Antenna temperature is linear in gain, so dividing by its value at gain 1 leaves the
            // gain.
            const double gain = sunK / sunAntennaTemperatureK(in.fluxSfu, 1, b.wavelengthM, b.sunSizeK);
            b.sunAndGroundEfficiency = apertureEfficiency(gain, *in.diameterM, b.wavelengthM);
        }
    }
    if (in.bandwidthHz && in.integrationS) {
        const double y = b.measured ? b.measured->y : b.y;
        b.accuracy = radiometerInterval95(y, *in.bandwidthHz * *in.integrationS, in.fluxError);
    }
    return b;
}

double yFactorTemperatureK(double hotK, double coldK, double yDb)
{
    const double y = ratioOfDecibels(yDb);
    // A yDb of 0 makes the divisor 0. A ratio of 2 between 290 K and 77 K gives 136 K.
    return (hotK - y * coldK) / (y - 1);
}

double hotOfEnrK(double enrDb)
{
    return kRoomTemperatureK * (1 + ratioOfDecibels(enrDb));
}
