// Means, spreads and Student's t through Boost.Math.
#include "physics/statistics.h"

#include <boost/math/distributions/students_t.hpp>

#include <algorithm>
#include <cmath>

double mean(const std::vector<double> &values)
{
    double sum = 0;
    for (const double value : values)
        sum += value;
    return sum / double(values.size());
}

double sampleStandardDeviation(const std::vector<double> &values)
{
    if (values.size() < 2)
        return 0;
    const double centre = mean(values);
    double squares = 0;
    for (const double value : values)
        squares += (value - centre) * (value - centre);
    return std::sqrt(squares / double(values.size() - 1));
}

double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

double studentT95(int degreesOfFreedom)
{
    const boost::math::students_t distribution(degreesOfFreedom);
    return boost::math::quantile(boost::math::complement(distribution, 0.025));
}

double studentTAsRareAs4Sigma(int degreesOfFreedom)
{
    // 2·(1 − Φ(4)), the two-sided share of a normal beyond 4σ.
    constexpr double kBeyond4Sigma = 6.334e-5;
    const boost::math::students_t distribution(degreesOfFreedom);
    return boost::math::quantile(boost::math::complement(distribution, kBeyond4Sigma / 2));
}

MeanInterval meanInterval95(const std::vector<double> &values)
{
    const double centre = mean(values);
    const double half
        = studentT95(int(values.size()) - 1) * sampleStandardDeviation(values) / std::sqrt(double(values.size()));
    return {centre, centre - half, centre + half};
}
