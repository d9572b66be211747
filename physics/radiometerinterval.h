// How sure a G/T from a radiometer is: the ratio Y of two readings, each with the relative
// spread 1/√(Bτ) of its bandwidth and integration time, and a solar flux with its own error.
#pragma once

// dB below and above the figure; `minus` is infinite where the interval reaches G/T ≤ 0.
struct DecibelInterval
{
    double minus = 0;
    double plus = 0;
};

// The 95 % interval of a G/T measured as Y against a flux of relative error `fluxError` (one
// standard deviation): the 2.5 % and 97.5 % points of (P_sun/P_cold − 1)/((Y − 1)·S) over a
// fixed Halton set of draws, the same on every machine. Near Y = 1 or for a short, narrow
// reading the interval is one-sided, which the linear ±2σ is not.
DecibelInterval radiometerInterval95(double y, double bandwidthTimesSeconds, double fluxError);
