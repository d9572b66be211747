// Interpolation on logarithmic scales, as spectra are drawn.
#pragma once

// The value at x on the straight line through (x1, y1) and (x2, y2) in log x against log y;
// beyond the two points the same line goes on. Every argument above 0.
double logLogInterpolate(double x1, double y1, double x2, double y2, double x);
