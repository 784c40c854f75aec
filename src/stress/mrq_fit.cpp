/*
 * Runs the Levenberg-Marquardt iteration step by step on the state kept in a FitRecord. On a start
 * call MrqStep completes and checks the fit list, then computes curvature, gradient and chi-square
 * at a. SolveDamped then solves the damped system in covar, and MrqCoefficients evaluates the
 * trial point into covar and da, which serve as scratch. The trial is copied into alpha and beta
 * only when it lowers chi-square. The final call with alamda = 0 inverts the undamped matrix, and
 * CovarianceSort turns it into the covariance that CorrelationMatrix reads.
 */
#include "stress/mrq_fit.hpp"

#include <cmath>
#include <memory>

#include "core/linear_solve.hpp"

namespace kelvara::stress {

// Both hooks do nothing by default, so a model without ties or state of its own need not override
// them.
void FitModel::Constrain(FloatVec&, const FitRecord&) {}
void FitModel::Rebuild(const FloatVec&, const FitRecord&) {}

namespace {

constexpr Extended StartLambda = 0.001L;

bool SizesFit(const FitRecord& fit, int ndata) {
    // FloatVecHigh is the top index of the record's vectors, so ma above it could not be stored;
    // only the first mfit entries of ia are checked here.
    if (fit.ma < 1 || fit.ma > FloatVecHigh || fit.mfit < 1 || fit.mfit > fit.ma) return false;
    if (ndata < 1 || ndata > MaxFitData) return false;
    for (int j = 1; j <= fit.mfit; ++j)
        if (fit.ia[j] < 1 || fit.ia[j] > fit.ma) return false;
    return true;
}

// The damped normal equations (alpha with its diagonal times 1 + lambda, right-hand
// side beta) solved in place: covar := their inverse, da := the increment.
bool SolveDamped(FitRecord& fit, FloatVec& da) {
    // The copy goes into covar because GaussJordan inverts in place. alpha must stay intact so a
    // rejected or singular trial can retry from the same curvature with a larger lambda.
    for (int j = 1; j <= fit.mfit; ++j) {
        for (int k = 1; k <= fit.mfit; ++k)
            fit.covar(j, k) = fit.alpha(j, k);
        // With alpha(1,1) = 4 and lambda = 0.001 the diagonal becomes 4.004; with lambda = 0 the
        // matrix is undamped and its inverse is the covariance.
        fit.covar(j, j) = fit.alpha(j, j) * (1 + fit.alamda);
        da[j] = fit.beta[j];
    }
    return core::GaussJordan(fit.covar, fit.mfit, da).Ok;
}

void ZeroBlock(FloatMat& m, int n) {
    for (int j = 1; j <= n; ++j)
        for (int k = 1; k <= n; ++k)
            m(j, k) = 0;
}

} // namespace

Extended DerivativeStep(Extended p, Extended h, Extended scale) {
    // For p = 2 and h = 0.001 the step is 0.002; for p = 0, scale = -50 it is 0.05, and for scale
    // = 0 it is h itself.
    if (p != 0) return p * h;
    return h * (scale != 0 ? std::fabs(scale) : 1);
}

MrqResult CompleteFitList(FitRecord& fit) {
    MrqResult r;
    // For ma = 4, mfit = 2 and ia = {3,1}, parameters 2 and 4 are appended, giving {3,1,2,4} with
    // filled = 4. For ia = {1,1}, 1 counts twice (error 1) and 2, 3, 4 are appended, so filled = 5
    // and error 2 follows.
    int filled = fit.mfit;
    for (int j = 1; j <= fit.ma; ++j) {
        int count = 0;
        for (int k = 1; k <= fit.mfit; ++k)
            if (fit.ia[k] == j) ++count;
        if (count == 0) {
            ++filled;
            if (filled <= FloatVecHigh) fit.ia[filled] = j;
        } else if (count > 1) {
            r.error = 1;
            r.text = ImproperPermutation1;
        }
    }
    if (filled != fit.ma) {
        r.error = 2;
        r.text = ImproperPermutation2;
    }
    return r;
}

void MrqCoefficients(FitRecord& fit, FitModel& model, int ndata, const FloatVec& p, FloatMat& alpha,
                     FloatVec& beta, Extended& chisq) {
    const int mfit = fit.mfit;
    // Only the lower triangle is zeroed and summed; it is mirrored into the upper one after the
    // loop.
    for (int j = 1; j <= mfit; ++j) {
        for (int k = 1; k <= j; ++k)
            alpha(j, k) = 0;
        beta[j] = 0;
    }
    chisq = 0;
    FloatVec dyda;
    for (int i = 1; i <= ndata; ++i) {
        const Extended y = model.Evaluate(i, p, fit, dyda);
        fit.calc[i] = y;
        // A measurement with sig = 0.5 weighs its squared residual 4 times.
        const Extended w = 1 / (fit.sig[i] * fit.sig[i]);
        const Extended dy = fit.z[i] - y;
        for (int j = 1; j <= mfit; ++j) {
            const Extended t = dyda[fit.ia[j]] * w;
            for (int k = 1; k <= j; ++k)
                alpha(j, k) += t * dyda[fit.ia[k]];
            beta[j] += dy * t;
        }
        chisq += dy * dy * w;
    }
    for (int j = 2; j <= mfit; ++j)
        for (int k = 1; k < j; ++k)
            alpha(k, j) = alpha(j, k);
}

MrqResult MrqStep(FitRecord& fit, FitModel& model, int ndata) {
    MrqResult r;
    if (fit.alamda < 0) {
        // Errors from completing the list are reported in r, but the step goes on unless the sizes
        // check fails.
        r = CompleteFitList(fit);
        if (!SizesFit(fit, ndata)) {
            r.error = 2;
            r.text = ImproperPermutation2;
            return r;
        }
        fit.alamda = StartLambda;
        MrqCoefficients(fit, model, ndata, fit.a, fit.alpha, fit.beta, fit.chisq);
    } else if (!SizesFit(fit, ndata)) {
        r.error = 2;
        r.text = ImproperPermutation2;
        return r;
    }
    const int mfit = fit.mfit;
    // chisq is always that of the current point a.
    const Extended ochisq = fit.chisq;
    FloatVec da;
    const bool solved = SolveDamped(fit, da);
    // The final call leaves a unchanged and only turns the undamped inverse into the covariance.
    if (fit.alamda == 0) {
        if (solved)
            CovarianceSort(fit.covar, fit.ma, fit.ia, mfit);
        else
            ZeroBlock(fit.covar, fit.ma);
        r.singular = !solved;
        return r;
    }
    // A larger lambda strengthens the diagonal and may make the next damped matrix invertible; a
    // stays where it was.
    if (!solved) {
        r.singular = true;
        fit.alamda *= 10;
        model.Rebuild(fit.a, fit);
        return r;
    }
    // Only the fitted entries move; Constrain may then adjust companions of them.
    FloatVec atry = fit.a;
    for (int j = 1; j <= mfit; ++j)
        atry[fit.ia[j]] = fit.a[fit.ia[j]] + da[j];
    model.Constrain(atry, fit);
    Extended chisq = 0;
    // covar and da serve as scratch for the trial's curvature and gradient. This is possible
    // because covar held only the damped inverse, which is no longer needed.
    MrqCoefficients(fit, model, ndata, atry, fit.covar, da, chisq);
    // A NaN chi-square never counts as better.
    if (chisq < ochisq) {
        // An accepted step divides lambda by 10, e.g. 0.001 becomes 0.0001, moving toward a
        // Gauss-Newton step.
        fit.alamda *= 0.1L;
        fit.chisq = chisq;
        for (int j = 1; j <= mfit; ++j) {
            for (int k = 1; k <= mfit; ++k)
                fit.alpha(j, k) = fit.covar(j, k);
            fit.beta[j] = da[j];
        }
        fit.a = atry;
    } else {
        fit.alamda *= 10;
        fit.chisq = ochisq;
    }
    // The trial evaluation left the model at atry, so its state is brought back to a whether the
    // trial was accepted or not.
    model.Rebuild(fit.a, fit);
    return r;
}

void CovarianceSort(FloatMat& covar, int ma, const IntVec& ia, int mfit) {
    const auto block = std::make_unique<FloatMat>(); // large: on the heap
    // The block is copied first because writing at ia positions in place would overwrite entries
    // not yet read.
    for (int j = 1; j <= mfit; ++j)
        for (int k = 1; k <= mfit; ++k)
            (*block)(j, k) = covar(j, k);
    ZeroBlock(covar, ma);
    for (int j = 1; j <= mfit; ++j)
        for (int k = 1; k <= mfit; ++k)
            covar(ia[j], ia[k]) = (*block)(j, k);
}

void CorrelationMatrix(FitRecord& fit) {
    for (int j = 1; j <= fit.mfit; ++j)
        for (int k = 1; k <= fit.mfit; ++k) {
            const int p = fit.ia[j], q = fit.ia[k];
            const Extended c = fit.covar(p, q);
            // Covariances 4 and 9 with cross term 3 give 3 / 6 = 0.5. This needs covar in
            // parameter order, as left by the final MrqStep call.
            fit.crl(j, k) =
                c == 0 ? 0 : c / std::sqrt(std::fabs(fit.covar(p, p) * fit.covar(q, q)));
        }
}

} // namespace kelvara::stress
