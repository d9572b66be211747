// Eigen's Levenberg–Marquardt over forward differences, and the standard errors from s²·(JᵀJ)⁻¹.
#include "physics/leastsquares.h"

#include <unsupported/Eigen/NonLinearOptimization>
#include <unsupported/Eigen/NumericalDiff>

#include <Eigen/LU>

#include <algorithm>
#include <cmath>

namespace {

// Gives the caller's callback the shape Eigen's solver and NumericalDiff expect. It holds only a
// reference, so the callback must outlive it.
struct ErasedResiduals
{
    using Scalar = double;
    using InputType = Eigen::VectorXd;
    using ValueType = Eigen::VectorXd;
    using JacobianType = Eigen::MatrixXd;
    enum { InputsAtCompileTime = Eigen::Dynamic, ValuesAtCompileTime = Eigen::Dynamic };

    const LeastSquaresResiduals &residuals;
    Eigen::Index inputCount;
    Eigen::Index valueCount;

    int inputs() const { return int(inputCount); }
    int values() const { return int(valueCount); }
    int operator()(const Eigen::VectorXd &x, Eigen::VectorXd &out) const
    {
        residuals(x, out);
        // Eigen takes a negative value as a request to stop; 0 lets the search go on.
        return 0;
    }
};

} // namespace

// x brings the starting point and is overwritten with the solver's result.
void minimizeLeastSquares(const LeastSquaresResiduals &residuals, Eigen::Index values, Eigen::VectorXd &x,
                          const LeastSquaresLimits &limits)
{
    ErasedResiduals erased{residuals, x.size(), values};
    Eigen::NumericalDiff<ErasedResiduals> differences(erased);
    Eigen::LevenbergMarquardt<Eigen::NumericalDiff<ErasedResiduals>> solver(differences);
    // Evaluations spent on the forward differences count towards this limit too, so more
    // parameters leave fewer steps.
    solver.parameters.maxfev = limits.maxEvaluations;
    // A tolerance that is not given stays at Eigen's default.
    if (limits.parameterTolerance)
        solver.parameters.xtol = *limits.parameterTolerance;
    if (limits.sumTolerance)
        solver.parameters.ftol = *limits.sumTolerance;
    solver.minimize(x);
}

std::optional<Eigen::VectorXd> standardErrors(const LeastSquaresResiduals &residuals, Eigen::Index values,
                                              const Eigen::VectorXd &x)
{
    const Eigen::Index parameters = x.size();
    // With no more values than parameters, nothing is left to estimate the scatter from, and the
    // divisor below would be zero or negative.
    if (values <= parameters)
        return std::nullopt;
    Eigen::VectorXd at(values);
    residuals(x, at);
    Eigen::MatrixXd jacobian(values, parameters);
    Eigen::VectorXd up(values);
    Eigen::VectorXd down(values);
    for (Eigen::Index j = 0; j < parameters; ++j) {
        // A step of the parameter's own scale: a curvature of 10⁻³/mm and a vertex of 600 mm alike.
        const double step = 1e-6 * std::max(std::abs(x(j)), 1e-6);
        // A fresh copy for each column, so that only parameter j is off the solution.
        Eigen::VectorXd moved = x;
        moved(j) = x(j) + step;
        residuals(moved, up);
        moved(j) = x(j) - step;
        residuals(moved, down);
        // Central differences, closer than the solver's forward ones: a parameter of 600 is moved
        // by 0.0006 each way and the change divided by 0.0012.
        jacobian.col(j) = (up - down) / (2 * step);
    }
    // Singular where the values cannot tell parameters apart, as when one has no effect; there are
    // then no errors to give.
    const Eigen::FullPivLU<Eigen::MatrixXd> normal(jacobian.transpose() * jacobian);
    if (!normal.isInvertible())
        return std::nullopt;
    // Residual variance per degree of freedom: a sum of squares of 0.7 from 10 values and 3
    // parameters gives 0.1.
    const double variance = at.squaredNorm() / double(values - parameters);
    const Eigen::VectorXd errors = (variance * normal.inverse().diagonal()).cwiseSqrt();
    // Catches the NaN of a diagonal that rounding made negative, and overflow.
    if (!errors.allFinite())
        return std::nullopt;
    return errors;
}
