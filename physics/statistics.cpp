// Means, spreads and Student's t through Boost.Math.
#include "physics/statistics.h"

#include <boost/math/distributions/students_t.hpp>
#include <boost/math/statistics/univariate_statistics.hpp>

#include <cmath>
#include <limits>

double mean(const std::vector<double> &values)
{
    if (values.empty())
        return std::numeric_limits<double>::quiet_NaN();
    return boost::math::statistics::mean(values);
}

double sampleStandardDeviation(const std::vector<double> &values)
{
    // One value would leave the divisor n − 1 at 0.
    if (values.size() < 2)
        return 0;
    return std::sqrt(boost::math::statistics::sample_variance(values));
}

// Taken by value because Boost reorders the range it searches; the caller's series keeps its
// order.
double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    return boost::math::statistics::median(values);
}

double studentT95(int degreesOfFreedom)
{
    const boost::math::students_t distribution(degreesOfFreedom);
    // Two-sided 95 % leaves 2.5 % in each tail: 2.23 for 10 degrees of freedom.
    return boost::math::quantile(boost::math::complement(distribution, 0.025));
}

double studentTAsRareAs4Sigma(int degreesOfFreedom)
{
    // 2·(1 − Φ(4)), the two-sided share of a normal beyond 4σ.
    constexpr double kBeyond4Sigma = 6.334e-5;
    const boost::math::students_t distribution(degreesOfFreedom);
    // Half the share goes to each tail; the complement keeps digits that 1 minus so small a number
    // would lose.
    return boost::math::quantile(boost::math::complement(distribution, kBeyond4Sigma / 2));
}

MeanInterval meanInterval95(const std::vector<double> &values)
{
    const double centre = mean(values);
    // t·s/√n, with n − 1 degrees of freedom. For the readings 1 and 3, s/√n is 1 and t is 12.7, so
    // the interval is 2 ± 12.7.
    const double half
        = studentT95(int(values.size()) - 1) * sampleStandardDeviation(values) / std::sqrt(double(values.size()));
    return {centre, centre - half, centre + half};
}
