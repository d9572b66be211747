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

// The standard error of each parameter at a fit's x: the square roots of the diagonal of
// s²·(JᵀJ)⁻¹, J by central differences, s² the squared residuals over the values less the
// parameters; nothing where there are no degrees of freedom or J leaves a parameter undetermined.
std::optional<Eigen::VectorXd> standardErrors(const LeastSquaresResiduals &residuals, Eigen::Index values,
                                              const Eigen::VectorXd &x);
