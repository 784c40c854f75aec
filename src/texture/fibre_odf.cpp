#include "texture/fibre_odf.hpp"

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>
#include <numeric>

#include "core/angle_functions.hpp"
#include "crystallography/euler_angles.hpp"
#include "texture/fibre_lookup.hpp"
#include "texture/fibre_path.hpp"
#include "texture/odf_store.hpp"

namespace kelvara::texture {

namespace {

// 4-point Gauss-Legendre rule on [-1, 1] (Abramowitz and Stegun, Table 25.4).
constexpr int kGaussPoints = 4;
static_assert(kGaussPoints == FibreLookup::kPieceNodes);
constexpr Extended kGaussNodes[kGaussPoints] = {
    -0.861136311594052575223946488892809505L, -0.339981043584856264802665759103244687L,
    0.339981043584856264802665759103244687L, 0.861136311594052575223946488892809505L};
constexpr Extended kGaussWeights[kGaussPoints] = {
    0.347854845137453857373063949221999407L, 0.652145154862546142626936050778000593L,
    0.652145154862546142626936050778000593L, 0.347854845137453857373063949221999407L};

constexpr double kGaussNodesDouble[kGaussPoints] = {double(kGaussNodes[0]), double(kGaussNodes[1]),
                                                    double(kGaussNodes[2]), double(kGaussNodes[3])};
constexpr double kGaussWeightsDouble[kGaussPoints] = {
    double(kGaussWeights[0]), double(kGaussWeights[1]), double(kGaussWeights[2]),
    double(kGaussWeights[3])};

// cos t and sin t for |t| <= 0.05 (the Gauss nodes of a piece of at most 5 degrees lie
// within 0.038 of its middle) by their Taylor series: the first terms left out,
// t^10 / 10! and t^11 / 11!, are below 3e-20 and 1e-22.
inline void SmallTurn(double t, double& c, double& s) {
    const double t2 = t * t;
    c = 1 - t2 / 2 * (1 - t2 / 12 * (1 - t2 / 30 * (1 - t2 / 56)));
    s = t * (1 - t2 / 6 * (1 - t2 / 20 * (1 - t2 / 42 * (1 - t2 / 72))));
}

bool HoldsODFInUse(const OrientationsRec& r) {
    return r.ODFNUMP >= 1 && r.UseODF && HasODFArrays(r);
}

// sum_i a_i b_i in four interleaved partial sums, a loop the compiler can run on vector
// registers.
template <class Real> Real Dot(const Real* __restrict a, const Real* __restrict b, std::size_t n) {
    constexpr std::size_t kLanes = 4;
    Real sum[kLanes] = {};
    std::size_t i = 0;
    for (; i + kLanes <= n; i += kLanes)
        for (std::size_t l = 0; l < kLanes; ++l)
            sum[l] += a[i + l] * b[i + l];
    for (; i < n; ++i)
        sum[0] += a[i] * b[i];
    return (sum[0] + sum[1]) + (sum[2] + sum[3]);
}

// cos and sin of the turns 2 pi m / M, m = 0 .. M - 1.
template <class Real> struct TurnTable {
    std::vector<Real> cos, sin;
    explicit TurnTable(int M) : cos(static_cast<std::size_t>(M)), sin(cos) {
        for (int m = 0; m < M; ++m) {
            cos[m] = std::cos(2 * Real(core::Pi) * m / M);
            sin[m] = std::sin(2 * Real(core::Pi) * m / M);
        }
    }
};

// The table of M, computed once per thread (a row asks for a few M, the same in every
// row).
template <class Real> const TurnTable<Real>& TurnTableOf(int M) {
    thread_local std::map<int, TurnTable<Real>> tables;
    auto it = tables.find(M);
    if (it == tables.end()) it = tables.emplace(M, TurnTable<Real>(M)).first;
    return it->second;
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
    FibreLookup lookup(record, path);
    for (int v = 1; v < intervals; ++v) {
        const double w = double(v * h);
        out[static_cast<std::size_t>(v)] = lookup.At(std::cos(w), std::sin(w));
    }
}

FibreODF::FibreODF(const OrientationsRec& record, const core::Direction& sample,
                   const core::Direction& crystal, FibreKernel kernel)
    : kernel_(kernel) {
    const Extended psi_s = sample.psi.Value(), phi_s = sample.phi.Value();
    const Extended psi_c = crystal.psi.Value(), phi_c = crystal.phi.Value();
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
    const std::vector<Extended> cuts = path.Breakpoints<Extended>();
    for (std::size_t s = 1; s < cuts.size(); ++s) {
        const Extended mid = (cuts[s] + cuts[s - 1]) / 2, half = (cuts[s] - cuts[s - 1]) / 2;
        for (int k = 0; k < kGaussPoints; ++k) {
            const Extended w = mid + half * kGaussNodes[k];
            const EulerAnglesRec e = path.Angles(w);
            const Extended q = half * kGaussWeights[k] * ODFValue(record, e.phi1, e.phi, e.phi2);
            extended_.Add(std::cos(w), std::sin(w), q);
            integral_ += q;
        }
    }
}

void FibreODF::BuildDouble(const OrientationsRec& record, Extended psi_s, Extended phi_s,
                           Extended psi_c, Extended phi_c) {
    const FibrePath path(psi_s, phi_s, psi_c, phi_c);
    FibreLookup lookup(record, path);
    const std::vector<double> cuts = path.Breakpoints<double>();
    const std::size_t nodes = kGaussPoints * (cuts.size() - 1);
    double_.cos.reserve(nodes);
    double_.sin.reserve(nodes);
    double_.weight.reserve(nodes);
    double sum = 0;
    for (std::size_t s = 1; s < cuts.size(); ++s) {
        const double mid = (cuts[s] + cuts[s - 1]) / 2, half = (cuts[s] - cuts[s - 1]) / 2;
        // The turns mid + half x_k from cos and sin of mid and of the small offsets;
        // the nodes lie symmetric about mid.
        const double cm = std::cos(mid), sm = std::sin(mid);
        lookup.Piece(cm, sm);
        double ct[kGaussPoints], st[kGaussPoints];
        for (int k = kGaussPoints / 2; k < kGaussPoints; ++k) {
            SmallTurn(half * kGaussNodesDouble[k], ct[k], st[k]);
            ct[kGaussPoints - 1 - k] = ct[k];
            st[kGaussPoints - 1 - k] = -st[k];
        }
        double cw[kGaussPoints], sw[kGaussPoints], w[kGaussPoints];
        for (int k = 0; k < kGaussPoints; ++k) {
            cw[k] = cm * ct[k] - sm * st[k];
            sw[k] = sm * ct[k] + cm * st[k];
        }
        lookup.AtNodes(cw, sw, w);
        for (int k = 0; k < kGaussPoints; ++k) {
            const double q = half * kGaussWeightsDouble[k] * w[k];
            double_.Add(cw[k], sw[k], q);
            sum += q;
        }
    }
    integral_ = sum;
}

template <class Real> void FibreODF::Nodes<Real>::Add(Real cw, Real sw, Real q) {
    cos.push_back(cw);
    sin.push_back(sw);
    weight.push_back(q);
}

// The moments of order k from those of k - 1 by cos k w = cos (k-1) w cos w - sin (k-1) w
// sin w and sin k w = sin (k-1) w cos w + cos (k-1) w sin w at every node (a loop the
// compiler runs on vector registers), then the sums over the nodes.
template <class Real> void FibreODF::Nodes<Real>::ExtendMoments(int K) {
    if (static_cast<int>(C.size()) > K) return;
    const std::size_t n = weight.size();
    if (C.empty()) {
        cosK.assign(n, 1);
        sinK.assign(n, 0);
        C.push_back(std::accumulate(weight.begin(), weight.end(), Real(0)));
        S.push_back(0);
    }
    const Real* __restrict cw = cos.data();
    const Real* __restrict sw = sin.data();
    const Real* __restrict q = weight.data();
    Real* __restrict ck = cosK.data();
    Real* __restrict sk = sinK.data();
    for (int k = static_cast<int>(C.size()); k <= K; ++k) {
        for (std::size_t i = 0; i < n; ++i) {
            const Real c = ck[i] * cw[i] - sk[i] * sw[i];
            sk[i] = sk[i] * cw[i] + ck[i] * sw[i];
            ck[i] = c;
        }
        C.push_back(Dot(q, ck, n));
        S.push_back(Dot(q, sk, n));
    }
}

// c_j = (1/M) [C_0 + 2 sum_{0<k<K} (C_k cos k w_j + S_k sin k w_j) + C_K cos K w_j]
// with K = M/2 and cos k w_j = cos(2 pi (k j mod M) / M) from one table.
template <class Real> void FibreODF::Nodes<Real>::Weights(int M, std::vector<Extended>& out) {
    const int K = M / 2;
    ExtendMoments(K);
    const TurnTable<Real>& table = TurnTableOf<Real>(M);
    const std::vector<Real>& cosTable = table.cos;
    const std::vector<Real>& sinTable = table.sin;
    for (int j = 0; j < M; ++j) {
        Real sum = C[0];
        int m = 0; // k j mod M
        for (int k = 1; k < K; ++k) {
            m += j;
            if (m >= M) m -= M;
            sum += 2 * (C[k] * cosTable[m] + S[k] * sinTable[m]);
        }
        m += j;
        if (m >= M) m -= M;
        sum += C[K] * cosTable[m];
        out[j] = sum / M;
    }
}

void FibreODF::NodeWeights(int M, std::vector<Extended>& c) const {
    c.assign(static_cast<std::size_t>(M), 0);
    if (uniform_) {
        for (Extended& x : c)
            x = 2 * core::Pi / M;
        return;
    }
    if (kernel_ == FibreKernel::Double)
        double_.Weights(M, c);
    else
        extended_.Weights(M, c);
}

} // namespace kelvara::texture
