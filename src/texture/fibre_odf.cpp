#include "texture/fibre_odf.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/angle_functions.hpp"
#include "crystallography/euler_angles.hpp"
#include "texture/fibre_path.hpp"
#include "texture/odf_store.hpp"

namespace kelvara::texture {

namespace {

// 4-point Gauss-Legendre rule on [-1, 1] (Abramowitz and Stegun, Table 25.4).
constexpr int kGaussPoints = 4;
constexpr Extended kGaussNodes[kGaussPoints] = {
    -0.861136311594052575223946488892809505L, -0.339981043584856264802665759103244687L,
    0.339981043584856264802665759103244687L, 0.861136311594052575223946488892809505L};
constexpr Extended kGaussWeights[kGaussPoints] = {
    0.347854845137453857373063949221999407L, 0.652145154862546142626936050778000593L,
    0.652145154862546142626936050778000593L, 0.347854845137453857373063949221999407L};

bool HoldsODFInUse(const OrientationsRec& r) {
    return r.ODFNUMP >= 1 && r.UseODF && HasODFArrays(r);
}

// The ODF along the fibre a + b cos w + c sin w, all in double: the angles of
// EulerFromMatrixDouble in degrees (inside [0, 360] x [0, 180] x [0, 360], so
// ODFValue's folding is never needed) and the trilinear lookup of the store, which
// keeps the last cell met: the nodes of one piece share theirs.
class DoubleFibreLookup {
public:
    DoubleFibreLookup(const OrientationsRec& record, const FibrePath& path) : record_(record) {
        path.Entries(a_, b_, c_);
    }

    double At(double cw, double sw) {
        double g[3][3];
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                g[i][j] = a_[i][j] + b_[i][j] * cw + c_[i][j] * sw;
        const crystallography::EulerAnglesDouble e = crystallography::EulerFromMatrixDouble(g);
        constexpr double toDegrees = 180 / std::numbers::pi;
        double phi1 = e.phi1 * toDegrees, PHI = e.PHI * toDegrees, phi2 = e.phi2 * toDegrees;
        ClampToStore(record_, phi1, PHI, phi2);
        const ODFCellIndex index = CellOf(phi1, PHI, phi2);
        if (!(index == index_) || !haveCell_) {
            cell_ = CellAt<double>(record_, index);
            index_ = index;
            haveCell_ = true;
        }
        return cell_.At(phi1, PHI, phi2);
    }

private:
    const OrientationsRec& record_;
    double a_[3][3], b_[3][3], c_[3][3];
    ODFCell<double> cell_{};
    ODFCellIndex index_{};
    bool haveCell_ = false;
};

// C_k = sum_n q_n cos k w_n, S_k = sum_n q_n sin k w_n for k = 0 .. K, by the
// recurrence of cos k w and sin k w along each node, in the precision Real.
template <class Real>
void FourierMoments(const std::vector<Extended>& cosw, const std::vector<Extended>& sinw,
                    const std::vector<Extended>& q, int K, std::vector<Extended>& C,
                    std::vector<Extended>& S) {
    std::vector<Real> c(static_cast<std::size_t>(K + 1), 0), s(c);
    for (std::size_t n = 0; n < q.size(); ++n) {
        const Real c1 = Real(cosw[n]), s1 = Real(sinw[n]), w = Real(q[n]);
        Real ck = 1, sk = 0;
        for (int k = 0; k <= K; ++k) {
            c[k] += w * ck;
            s[k] += w * sk;
            const Real next = ck * c1 - sk * s1;
            sk = sk * c1 + ck * s1;
            ck = next;
        }
    }
    C.assign(c.begin(), c.end());
    S.assign(s.begin(), s.end());
}

// c_j = (1/M) [C_0 + 2 sum_{0<k<K} (C_k cos k w_j + S_k sin k w_j) + C_K cos K w_j]
// with K = M/2 and cos k w_j = cos(2 pi (k j mod M) / M) from one table.
template <class Real>
void WeightsFromMoments(const std::vector<Extended>& C, const std::vector<Extended>& S, int M,
                        std::vector<Extended>& out) {
    const int K = M / 2;
    std::vector<Real> cosTable(static_cast<std::size_t>(M)), sinTable(cosTable);
    for (int m = 0; m < M; ++m) {
        cosTable[m] = std::cos(2 * Real(core::Pi) * m / M);
        sinTable[m] = std::sin(2 * Real(core::Pi) * m / M);
    }
    for (int j = 0; j < M; ++j) {
        Real sum = Real(C[0]);
        for (int k = 1; k < K; ++k) {
            const int m = (k * j) % M;
            sum += 2 * (Real(C[k]) * cosTable[m] + Real(S[k]) * sinTable[m]);
        }
        sum += Real(C[K]) * cosTable[(K * j) % M];
        out[j] = sum / M;
    }
}

} // namespace

void FibreODFAtTurns(const OrientationsRec& record, Extended psi_s, Extended phi_s, Extended psi_c,
                     Extended phi_c, int intervals, DataVector& out) {
    const Extended h = 2 * core::Pi / intervals;
    if (!HoldsODFInUse(record)) {
        for (int v = 1; v < intervals; ++v)
            out[static_cast<std::size_t>(v)] = 1;
        return;
    }
    const FibrePath path(psi_s, phi_s, psi_c, phi_c);
    DoubleFibreLookup lookup(record, path);
    for (int v = 1; v < intervals; ++v) {
        const double w = double(v * h);
        out[static_cast<std::size_t>(v)] = lookup.At(std::cos(w), std::sin(w));
    }
}

FibreODF::FibreODF(const OrientationsRec& record, Extended psi_s, Extended phi_s, Extended psi_c,
                   Extended phi_c, FibreKernel kernel)
    : kernel_(kernel) {
    if (!HoldsODFInUse(record)) {
        integral_ = 2 * core::Pi;
        return;
    }
    uniform_ = false;
    if (kernel == FibreKernel::Double)
        BuildDouble(record, psi_s, phi_s, psi_c, phi_c);
    else
        BuildExtended(record, psi_s, phi_s, psi_c, phi_c);
}

void FibreODF::BuildExtended(const OrientationsRec& record, Extended psi_s, Extended phi_s,
                             Extended psi_c, Extended phi_c) {
    const FibrePath path(psi_s, phi_s, psi_c, phi_c);
    const std::vector<Extended> cuts = path.Breakpoints();
    for (std::size_t s = 1; s < cuts.size(); ++s) {
        const Extended mid = (cuts[s] + cuts[s - 1]) / 2, half = (cuts[s] - cuts[s - 1]) / 2;
        for (int k = 0; k < kGaussPoints; ++k) {
            const Extended w = mid + half * kGaussNodes[k];
            const EulerAnglesRec e = path.Angles(w);
            const Extended q = half * kGaussWeights[k] * ODFValue(record, e.phi1, e.phi, e.phi2);
            cos_.push_back(std::cos(w));
            sin_.push_back(std::sin(w));
            weight_.push_back(q);
            integral_ += q;
        }
    }
}

void FibreODF::BuildDouble(const OrientationsRec& record, Extended psi_s, Extended phi_s,
                           Extended psi_c, Extended phi_c) {
    const FibrePath path(psi_s, phi_s, psi_c, phi_c);
    DoubleFibreLookup lookup(record, path);
    // The crossings in long double, as the extended kernel has them: the pieces, and
    // with them the Gauss nodes, are then the same in both kernels.
    const std::vector<Extended> crossings = path.Breakpoints();
    const std::vector<double> cuts(crossings.begin(), crossings.end());
    const std::size_t nodes = kGaussPoints * (cuts.size() - 1);
    cos_.reserve(nodes);
    sin_.reserve(nodes);
    weight_.reserve(nodes);
    double sum = 0;
    for (std::size_t s = 1; s < cuts.size(); ++s) {
        const double mid = (cuts[s] + cuts[s - 1]) / 2, half = (cuts[s] - cuts[s - 1]) / 2;
        for (int k = 0; k < kGaussPoints; ++k) {
            const double w = mid + half * double(kGaussNodes[k]);
            const double cw = std::cos(w), sw = std::sin(w);
            const double q = half * double(kGaussWeights[k]) * lookup.At(cw, sw);
            cos_.push_back(cw);
            sin_.push_back(sw);
            weight_.push_back(q);
            sum += q;
        }
    }
    integral_ = sum;
}

void FibreODF::Moments(int K) const {
    if (static_cast<int>(C_.size()) > K) return;
    // Twice what is asked, so that a caller doubling M computes the moments rarely.
    const int upTo = std::max(K, 2 * (static_cast<int>(C_.size()) - 1));
    if (kernel_ == FibreKernel::Double)
        FourierMoments<double>(cos_, sin_, weight_, upTo, C_, S_);
    else
        FourierMoments<Extended>(cos_, sin_, weight_, upTo, C_, S_);
}

void FibreODF::NodeWeights(int M, std::vector<Extended>& c) const {
    c.assign(static_cast<std::size_t>(M), 0);
    if (uniform_) {
        for (Extended& x : c)
            x = 2 * core::Pi / M;
        return;
    }
    Moments(M / 2);
    if (kernel_ == FibreKernel::Double)
        WeightsFromMoments<double>(C_, S_, M, c);
    else
        WeightsFromMoments<Extended>(C_, S_, M, c);
}

} // namespace kelvara::texture
