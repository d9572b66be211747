// Nonlinear least squares: Eigen's Levenberg–Marquardt over forward differences, made once here
// for every fit (the sun's drift, a measured dish): its template is the costliest code to compile.
#pragma once

#include <Eigen/Core>

#include <functional>
#include <optional>

// Fills the residuals (as many as the fit's values) at the parameters x.
using LeastSquaresResiduals = std::function<void(const Eigen::VectorXd &x, Eigen::VectorXd &residuals)>;

// Eigen's own tolerances where one is not given.
struct LeastSquaresLimits
{
    int maxEvaluations;
    std::optional<double> parameterTolerance = std::nullopt;
    std::optional<double> sumTolerance = std::nullopt;
};

// Moves x, the starts, to the parameters of least squared residuals.
void minimizeLeastSquares(const LeastSquaresResiduals &residuals, Eigen::Index values, Eigen::VectorXd &x,
                          const LeastSquaresLimits &limits);
