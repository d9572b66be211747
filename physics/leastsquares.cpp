/*
 * Wraps a residual callback in the functor form Eigen expects, adds numerical derivatives and lets
 * the solver move the caller's x in place.
 */
#include "physics/leastsquares.h"

#include <unsupported/Eigen/NonLinearOptimization>
#include <unsupported/Eigen/NumericalDiff>

namespace {

struct ErasedResiduals
{
    using Scalar = double;
    using InputType = Eigen::VectorXd;
    using ValueType = Eigen::VectorXd;
    using JacobianType = Eigen::MatrixXd;
    // Eigen's templates look these names up, so they must keep their spelling.
    enum { InputsAtCompileTime = Eigen::Dynamic, ValuesAtCompileTime = Eigen::Dynamic };

    // Held by reference, so the callback must outlive the solver; both last for one call here.
    const LeastSquaresResiduals &residuals;
    Eigen::Index inputCount;
    Eigen::Index valueCount;

    int inputs() const { return int(inputCount); }
    int values() const { return int(valueCount); }
    int operator()(const Eigen::VectorXd &x, Eigen::VectorXd &out) const
    {
        residuals(x, out);
        // Zero lets the solver go on; a negative value would stop it.
        return 0;
    }
};

} // namespace

void minimizeLeastSquares(const LeastSquaresResiduals &residuals, Eigen::Index values, Eigen::VectorXd &x,
                          const LeastSquaresLimits &limits)
{
    ErasedResiduals erased{residuals, x.size(), values};
    Eigen::NumericalDiff<ErasedResiduals> differences(erased);
    Eigen::LevenbergMarquardt<Eigen::NumericalDiff<ErasedResiduals>> solver(differences);
    // Evaluations spent on the derivatives count towards this limit too, so more parameters leave
    // fewer iterations.
    solver.parameters.maxfev = limits.maxEvaluations;
    if (limits.parameterTolerance)
        solver.parameters.xtol = *limits.parameterTolerance;
    if (limits.sumTolerance)
        solver.parameters.ftol = *limits.sumTolerance;
    // Eigen refuses a fit with fewer residuals than parameters and leaves x at its starts.
    solver.minimize(x);
}
