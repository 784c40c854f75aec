// Non-linear least squares of the Levenberg-Marquardt kind (Press et al., Numerical
// Recipes, mrqmin/mrqcof/covsrt) on one FitRecord: parameters a[1..ma] of which the
// fit list ia[1..mfit] is fitted, ndata measured values z[i] with uncertainties
// sig[i], and a model that gives the value of measurement i and its derivatives.
//
// The caller drives the iteration through alamda: a negative alamda starts (or
// restarts) a fit from the current a with lambda = 0.001 and takes the first step;
// each following call with alamda > 0 is one step; alamda = 0 ends the fit and leaves
// the covariance in covar, in parameter order. Between calls the engine keeps its
// state in the record: chisq is the best chi-square reached (the one of a), beta the
// gradient and alpha the curvature of that point, both in fit-list order.
#pragma once

#include <string>

#include "core/declare.hpp"

namespace kelvara::stress {

// Most measured values the record holds (its data arrays are used 1-based).
inline constexpr int MaxFitData = static_cast<int>(sizeof(FitRecord::z) / sizeof(Extended)) - 1;

// What a fit asks of its model.
class FitModel {
public:
    virtual ~FitModel() = default;
    // Value y_i of measurement i (1..ndata) at the parameters p, and dyda[ia[j]] :=
    // dy_i/dp_ia[j] for the fitted parameters j = 1..mfit.
    virtual Extended Evaluate(int i, const FloatVec& p, const FitRecord& fit, FloatVec& dyda) = 0;
    // Ties between parameters, applied to a trial vector after its increment (the
    // companions of a fitted parameter follow it). None by default.
    virtual void Constrain(FloatVec& p, const FitRecord& fit);
    // Brings the model's own state to the parameters a after every step.
    virtual void Rebuild(const FloatVec& a, const FitRecord& fit);
};

inline constexpr const char* ImproperPermutation1 = "Improper permutation in ia (1).";
inline constexpr const char* ImproperPermutation2 = "Improper permutation in ia (2).";
inline constexpr const char* SingularFitMessage =
    "Singular fit matrix: the fitted parameters cannot be told apart by the data; the "
    "parameters stay at the last accepted point.";

struct MrqResult {
    int error = 0;         // 0, or 1 / 2 for a fit list that is not a permutation
    std::string text;      // the fit-list text of the last error found
    bool singular = false; // the damped normal matrix could not be inverted
};

// The relative step of the finite-difference derivatives (set by the fit input).
inline constexpr Extended DefaultDerivativeStep = 0.001L;

// The step of a forward-difference derivative of parameter value p with relative step
// h: p h, and for p = 0 (where that step is zero and the quotient undefined) the
// absolute step h scale, scale being the size of the parameters of its kind.
Extended DerivativeStep(Extended p, Extended h, Extended scale);

// Completes the fit list: every parameter 1..ma that ia[1..mfit] does not name is
// appended after mfit in increasing order. A parameter named more than once gives
// error 1, a list that then does not fill exactly ma positions error 2 (whose text
// replaces that of 1); positions beyond the record's arrays are counted, not written.
MrqResult CompleteFitList(FitRecord& fit);

// At the parameters p: alpha[j][k] = sum_i w_i dy_i/dp_ia[j] dy_i/dp_ia[k] and
// beta[j] = sum_i w_i (z_i - y_i) dy_i/dp_ia[j] (fit order, w_i = 1/sig_i^2), chisq =
// sum_i w_i (z_i - y_i)^2 and calc[i] = y_i.
void MrqCoefficients(FitRecord& fit, FitModel& model, int ndata, const FloatVec& p, FloatMat& alpha,
                     FloatVec& beta, Extended& chisq);

// One call of the iteration described above. A trial that lowers chi-square is
// accepted (lambda / 10), otherwise a and chisq stay (lambda x 10). A singular damped
// matrix is reported in the result and treated as a rejected trial; at the final call
// covar is then all zero. A fit list naming a parameter outside 1..ma, or sizes
// outside the record (ma > 82, mfit outside 1..ma, ndata outside 1..MaxFitData), stop
// the call with error 2 before anything is evaluated.
MrqResult MrqStep(FitRecord& fit, FitModel& model, int ndata);

// Moves the covariance of the fitted parameters from the leading mfit x mfit block
// (fit-list order) to parameter order: C[ia[j]][ia[k]]; the rows and columns of the
// parameters not fitted become zero.
void CovarianceSort(FloatMat& covar, int ma, const IntVec& ia, int mfit);

// crl[j][k] = C[ia[j]][ia[k]] / sqrt|C[ia[j]][ia[j]] C[ia[k]][ia[k]]| for the fitted
// parameters in fit order, C the sorted covariance covar; 0 where C[ia[j]][ia[k]] is 0.
void CorrelationMatrix(FitRecord& fit);

} // namespace kelvara::stress
