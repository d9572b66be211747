// The statistics of a series of readings.
#pragma once

#include <vector>

// Boost.Math's univariate statistics; the mean of none is no number.
double mean(const std::vector<double> &values);
// The sample standard deviation (n − 1), 0 for fewer than two values.
double sampleStandardDeviation(const std::vector<double> &values);
// The middle value, 0 for none.
double median(std::vector<double> values);
// σ of a normal from its median absolute deviation about the median: 1.4826·MAD.
inline constexpr double kNormalSigmaPerMad = 1.4826;

// Student's t for a two-sided 95 % interval with the degrees of freedom (1 or more).
double studentT95(int degreesOfFreedom);
// The t beyond which a value of that many degrees of freedom lies as rarely as a normal one
// beyond 4σ: 4.0 for many, 6.57 for 10, 32.6 for 3, where a scale from so few says little.
double studentTAsRareAs4Sigma(int degreesOfFreedom);

// The 95 % t-interval of the mean, from two values on.
struct MeanInterval
{
    double mean = 0;
    double low = 0;
    double high = 0;
};
MeanInterval meanInterval95(const std::vector<double> &values);
