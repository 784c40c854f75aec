#include "stress/fit_determinacy.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/number_format.hpp"

namespace kelvara::stress {

namespace {

// A parameter takes part in a weak direction when its share of the singular vector is
// at least this fraction of the largest share.
constexpr Extended ShareOfWeakDirection = 0.05L;

std::size_t DistinctCount(std::vector<Extended> values) {
    std::sort(values.begin(), values.end());
    return static_cast<std::size_t>(std::unique(values.begin(), values.end()) - values.begin());
}

std::string DirectionsText(const std::vector<Extended>& phis, const std::vector<Extended>& psis) {
    const std::size_t nPhi = DistinctCount(phis), nPsi = DistinctCount(psis);
    std::string text = nPhi == 1 ? "one azimuth (phi = " + core::FloatToStr(phis.front()) + ")"
                                 : std::to_string(nPhi) + " azimuths";
    text += nPsi == 1 ? " and one tilt (psi = " + core::FloatToStr(psis.front()) + ")"
                      : " and " + std::to_string(nPsi) + " tilts";
    return text;
}

std::string CountWord(int n) {
    static const char* words[] = {"none", "one", "two", "three", "four", "five", "six", "seven"};
    return n >= 0 && n <= 7 ? words[n] : std::to_string(n);
}

} // namespace

const char* FitParameterName(int parameter) {
    static const char* names[8] = {"",       "sig_xx", "sig_yy", "sig_zz",
                                   "sig_yz", "sig_xz", "sig_xy", "d0"};
    return parameter >= 1 && parameter <= 7 ? names[parameter] : "";
}

FitDeterminacy AnalyseFitDesign(const std::vector<FitPoint>& points, const FitParameters& p) {
    FitDeterminacy out;
    const int n = static_cast<int>(points.size()), m = p.mfit;
    if (m == 0) return out;
    if (n < m) {
        out.singular = true;
        out.condition = std::numeric_limits<Extended>::infinity();
        out.weakDirections = m - n;
        for (int j = 1; j <= m; ++j)
            out.inseparable.push_back(p.ia[j]);
        std::sort(out.inseparable.begin(), out.inseparable.end());
        return out;
    }
    FitMatrix u(n, m);
    for (int i = 1; i <= n; ++i) {
        const FitPoint& pt = points[i - 1];
        const auto f = StressBasis(pt.F, pt.x);
        for (int j = 1; j <= m; ++j)
            u(i, j) = f[p.ia[j]] / pt.sigma;
    }
    // Unit columns. A column of zeros (a parameter no measurement depends on, such as
    // sig_xy when sin(2 phi) vanishes at every azimuth) becomes zero and gives a
    // vanishing singular value of its own; so does a column of roundings (sin(2 phi) at
    // 90 degrees is 1e-16, not 0), which scaling would blow up to a unit column of noise.
    // Stresses in 10^6 MPa and d0 in the unit of d make columns of like size.
    std::vector<Extended> norm(m + 1, 0);
    Extended largest = 0;
    for (int j = 1; j <= m; ++j) {
        for (int i = 1; i <= n; ++i)
            norm[j] = std::hypot(norm[j], u(i, j));
        largest = std::max(largest, norm[j]);
    }
    for (int j = 1; j <= m; ++j) {
        const bool vanishing = !(norm[j] > SvdTolerance * largest);
        for (int i = 1; i <= n; ++i)
            u(i, j) = vanishing ? 0 : u(i, j) / norm[j];
    }
    FitVector w;
    FitMatrix v;
    (void)SvdDecompose(u, w, v);
    Extended wmax = 0, wmin = std::numeric_limits<Extended>::infinity();
    for (int j = 1; j <= m; ++j) {
        wmax = std::max(wmax, w[j]);
        wmin = std::min(wmin, w[j]);
    }
    out.singular = !(wmin > SvdTolerance * wmax);
    out.condition = out.singular ? std::numeric_limits<Extended>::infinity() : wmax / wmin;
    std::vector<bool> takesPart(8, false);
    for (int j = 1; j <= m; ++j) {
        if (!(w[j] * IllConditionedLimit < wmax) && wmax > 0) continue;
        ++out.weakDirections;
        Extended largestShare = 0;
        for (int k = 1; k <= m; ++k)
            largestShare = std::max(largestShare, std::fabs(v(k, j)));
        for (int k = 1; k <= m; ++k)
            if (std::fabs(v(k, j)) >= ShareOfWeakDirection * largestShare)
                takesPart[p.ia[k]] = true;
    }
    for (int par = 1; par <= 7; ++par)
        if (takesPart[par]) out.inseparable.push_back(par);
    return out;
}

std::string IllDeterminedMessage(const std::string& label, const FitDeterminacy& d,
                                 const std::vector<Extended>& phis,
                                 const std::vector<Extended>& psis) {
    std::string names;
    const std::size_t count = d.inseparable.size();
    for (std::size_t i = 0; i < count; ++i)
        names += std::string(i == 0           ? ""
                             : i + 1 == count ? " and "
                                              : ", ") +
                 FitParameterName(d.inseparable[i]);
    std::string text = "Dataset " + label + ": ";
    if (count == 1)
        text += names + (d.singular ? " cannot be determined" : " can hardly be determined");
    else
        text += names + (d.singular ? " cannot be told apart" : " can hardly be told apart");
    text += " with " + DirectionsText(phis, psis);
    if (!d.singular)
        text += " (condition number " +
                core::FloatToStrF(d.condition, core::FloatFormat::Exponent, 2, 2) + ")";
    if (count == 1)
        text += ": fix it or measure more directions.";
    else if (d.weakDirections == 1)
        text += ": fix one of them.";
    else
        text += ": fix " + CountWord(d.weakDirections) + " of them.";
    return text + " No results are shown for it.";
}

} // namespace kelvara::stress
