// Whether the measured directions of a dataset determine the free parameters of its
// stress fit, found before fitting. The weighted design matrix (rows: measurements,
// columns: free parameters) has its columns scaled to unit length, so that the answer
// does not depend on the units of stresses and d0; its singular values (Golub-Reinsch)
// then show the combinations of parameters the data cannot separate: the right
// singular vectors of the vanishing or very small singular values. A fit along such a
// direction would report the minimum-norm point of a whole line of equally good
// solutions (sig_yy and d0 with a single azimuth, the hydrostatic stress and d0 with
// all normal stresses free) with an uncertainty that says nothing about it.
#pragma once

#include <string>
#include <vector>

#include "core/declare.hpp"
#include "stress/svd_fit.hpp"

namespace kelvara::stress {

// Condition number of the column-scaled design matrix beyond which a dataset is not
// fitted. The stress factors in the worksheet carry about seven significant digits; a
// relative error e of the matrix can move the parameters by up to the condition number
// times e, so beyond 1e4 their rounding alone may change the result in its fourth digit
// while the uncertainties of the fit do not show it.
constexpr Extended IllConditionedLimit = 1.0e4L;

struct FitDeterminacy {
    // Largest over smallest singular value of the scaled matrix; infinite when a
    // singular value vanishes (below SvdTolerance times the largest).
    Extended condition = 1;
    bool singular = false;
    // The weak directions: how many, and every parameter (1..7 as in FitParameters)
    // that takes part in one of them; empty when the data determine every parameter.
    int weakDirections = 0;
    std::vector<int> inseparable;
};

// The determinacy of the free parameters of p over the points of a fit (as SvdFit
// weights them).
FitDeterminacy AnalyseFitDesign(const std::vector<FitPoint>& points, const FitParameters& p);

// Names of the parameters 1..7: sig_xx, sig_yy, sig_zz, sig_yz, sig_xz, sig_xy, d0.
const char* FitParameterName(int parameter);

// The message for an ill-determined dataset: which parameters the directions (how
// many azimuths phi and tilts psi, degrees) cannot tell apart and how many of them
// to fix; with the condition number when the matrix is near-singular.
std::string IllDeterminedMessage(const std::string& label, const FitDeterminacy& d,
                                 const std::vector<Extended>& phis,
                                 const std::vector<Extended>& psis);

} // namespace kelvara::stress
