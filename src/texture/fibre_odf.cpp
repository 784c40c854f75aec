#include "texture/fibre_odf.hpp"

#include <cmath>

#include "core/angle_functions.hpp"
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

} // namespace

FibreODF::FibreODF(const OrientationsRec& record, Extended psi_s, Extended phi_s, Extended psi_c,
                   Extended phi_c) {
    if (!HoldsODFInUse(record)) {
        integral_ = 2 * core::Pi;
        return;
    }
    uniform_ = false;
    const FibrePath path(psi_s, phi_s, psi_c, phi_c);
    const std::vector<Extended> cuts = path.Breakpoints();
    omega_.reserve(kGaussPoints * cuts.size());
    weight_.reserve(kGaussPoints * cuts.size());
    for (std::size_t s = 1; s < cuts.size(); ++s) {
        const Extended mid = (cuts[s] + cuts[s - 1]) / 2, half = (cuts[s] - cuts[s - 1]) / 2;
        for (int k = 0; k < kGaussPoints; ++k) {
            const Extended w = mid + half * kGaussNodes[k];
            const EulerAnglesRec e = path.Angles(w);
            const Extended q = half * kGaussWeights[k] * ODFValue(record, e.phi1, e.phi, e.phi2);
            omega_.push_back(w);
            weight_.push_back(q);
            integral_ += q;
        }
    }
}

void FibreODF::NodeWeights(int M, std::vector<Extended>& c) const {
    c.assign(static_cast<std::size_t>(M), 0);
    if (uniform_) {
        for (Extended& x : c)
            x = 2 * core::Pi / M;
        return;
    }
    // Fourier moments C_k, S_k of w for k = 0 .. M/2 by the recurrence of cos k w and
    // sin k w along each node.
    const int K = M / 2;
    std::vector<Extended> C(static_cast<std::size_t>(K + 1), 0), S(C);
    for (std::size_t n = 0; n < omega_.size(); ++n) {
        const Extended c1 = std::cos(omega_[n]), s1 = std::sin(omega_[n]);
        Extended ck = 1, sk = 0;
        for (int k = 0; k <= K; ++k) {
            C[k] += weight_[n] * ck;
            S[k] += weight_[n] * sk;
            const Extended next = ck * c1 - sk * s1;
            sk = sk * c1 + ck * s1;
            ck = next;
        }
    }
    // c_j = (1/M) [C_0 + 2 sum_{k<K} (C_k cos k w_j + S_k sin k w_j) + C_K cos K w_j],
    // with cos k w_j = cos(2 pi (k j mod M) / M) from one table.
    std::vector<Extended> cosTable(static_cast<std::size_t>(M)), sinTable(cosTable);
    for (int m = 0; m < M; ++m) {
        cosTable[m] = std::cos(2 * core::Pi * m / M);
        sinTable[m] = std::sin(2 * core::Pi * m / M);
    }
    for (int j = 0; j < M; ++j) {
        Extended sum = C[0];
        for (int k = 1; k < K; ++k) {
            const int m = (k * j) % M;
            sum += 2 * (C[k] * cosTable[m] + S[k] * sinTable[m]);
        }
        sum += C[K] * cosTable[(K * j) % M];
        c[j] = sum / M;
    }
}

} // namespace kelvara::texture
