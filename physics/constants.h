// Physical constants of the models, exact as SI fixes them, and the G/T formula's constants.
#pragma once

inline constexpr double kPi = 3.14159265358979323846;
inline constexpr double kDegree = kPi / 180; // radians
inline constexpr double kSpeedOfLightMPerS = 299792458.0;
inline constexpr double kBoltzmannJPerK = 1.380649e-23;
inline constexpr double kRoomTemperatureK = 290.0; // the reference of noise figures and losses
inline constexpr double kSolarFluxUnit = 1e-22;    // W·m⁻²·Hz⁻¹

// π and Boltzmann's constant in units of 1e-23 J/K as the sun-noise G/T formula takes them:
// the G/T page's own 3.14 and 1.38, or the exact ones for the models beyond it.
struct SunNoiseConstants
{
    double pi;
    double boltzmann1e23;
};
inline constexpr SunNoiseConstants kPageSunNoise{3.14, 1.38};
inline constexpr SunNoiseConstants kExactSunNoise{kPi, 1.380649};
