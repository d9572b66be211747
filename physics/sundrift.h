// The sun drifting through a still Gaussian beam: what it draws is the beam convolved with the
// sun's disc, wider than the beam, so the beam's width is the drift's with the disc taken out.
#pragma once

#include <optional>

// The half-power width of the drift of a uniformly bright disc of the diameter through a
// Gaussian beam of the half-power beamwidth, both in degrees, along a line through the
// centre: the exact convolution, by Gauss–Kronrod over the disc and a root search for the half.
double driftWidthDeg(double beamwidthDeg, double sunDiameterDeg);

// The beamwidth whose drift is the width measured; nothing where the drift is no wider than
// the disc itself, which a beam of no width would draw and no beam draws narrower.
std::optional<double> beamwidthOfDriftDeg(double driftWidthDeg, double sunDiameterDeg);
