#include "elasticity/polarization_integrand.hpp"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include "core/angle_functions.hpp"

namespace kelvara::elasticity {

namespace {

// 1/(4 pi) of the mean over the sphere times 1/4 of the symmetrisation.
constexpr Extended Weight = 1 / (16 * core::Pi);

// Index pairs (i, k) of the six distinct products xi_i xi_k, 1-based.
constexpr int ProductI[6] = {1, 2, 3, 1, 1, 2};
constexpr int ProductK[6] = {1, 2, 3, 2, 3, 3};

// 4096 sets of two directions (about 2 MB): the 2304 nodes of a component that
// converges in one step per level fit with few evictions.
constexpr unsigned MemoBits = 12;
constexpr std::size_t MemoSize = std::size_t{2} << MemoBits;

// The bits of a real that tell it apart: the 64-bit mantissa and, for the 80-bit
// format, the sign and exponent (the nodes of the two halves of an interval repeat
// the mantissas of the whole interval's nodes at half the value). The padding of the
// 80-bit format is never read.
std::uint64_t KeyBits(Extended x) {
    std::uint64_t mantissa = 0;
    std::memcpy(&mantissa, &x, sizeof mantissa);
    if constexpr (std::numeric_limits<Extended>::digits == 64) {
        std::uint16_t exponent = 0;
        std::memcpy(&exponent, reinterpret_cast<const unsigned char*>(&x) + 8, sizeof exponent);
        mantissa ^= std::uint64_t{exponent} * 0xD6E8FEB86659FD93ULL;
    }
    return mantissa;
}

std::size_t MemoSlot(Extended phi, Extended theta) {
    std::uint64_t h = KeyBits(phi) * 0x9E3779B97F4A7C15ULL;
    h = (h ^ (h >> 31) ^ KeyBits(theta)) * 0xC2B2AE3D27D4EB4FULL;
    return static_cast<std::size_t>((h ^ (h >> 32)) >> (64 - MemoBits));
}

} // namespace

PolarizationKernel::PolarizationKernel(const EllipsoidAxisLength& axes, const Tensor4& L, bool memo)
    : invA_(1 / axes.a), invB_(1 / axes.b), invC_(1 / axes.c),
      lastPhi_(std::numeric_limits<Extended>::quiet_NaN()), cosPhi_(0), sinPhi_(0) {
    for (int j = 1; j <= 3; ++j)
        for (int l = 1; l <= 3; ++l)
            for (int q = 0; q < 6; ++q) {
                const int i = ProductI[q];
                const int k = ProductK[q];
                fold_[(j - 1) * 3 + (l - 1)][q] =
                    (i == k) ? L(i, j, k, l) : L(i, j, k, l) + L(k, j, i, l);
            }
    for (PolarTrig& p : polar_)
        p.theta = std::numeric_limits<Extended>::quiet_NaN();
    if (memo) {
        memo_ = std::make_unique<DirectionTerms[]>(MemoSize);
        for (std::size_t s = 0; s < MemoSize; ++s)
            memo_[s].phi = std::numeric_limits<Extended>::quiet_NaN(); // matches no phi
    }
}

void PolarizationKernel::ComputeTerms(Extended phi, Extended theta, DirectionTerms& t) const {
    if (!(phi == lastPhi_)) {
        cosPhi_ = std::cos(phi);
        sinPhi_ = std::sin(phi);
        lastPhi_ = phi;
    }
    PolarTrig& polar = polar_[(KeyBits(theta) * 0x9E3779B97F4A7C15ULL) >> 56];
    if (!(polar.theta == theta)) polar = {theta, std::sin(theta), std::cos(theta)};
    t.phi = phi;
    t.theta = theta;
    t.weight = polar.sin * Weight;
    auto& xi = t.xi;
    xi = {0, cosPhi_ * polar.sin * invA_, sinPhi_ * polar.sin * invB_, polar.cos * invC_};
    const Extended products[6] = {xi[1] * xi[1], xi[2] * xi[2], xi[3] * xi[3],
                                  xi[1] * xi[2], xi[1] * xi[3], xi[2] * xi[3]};
    Extended K[9];
    for (int p = 0; p < 9; ++p) {
        const auto& f = fold_[p];
        K[p] = f[0] * products[0] + f[1] * products[1] + f[2] * products[2] + f[3] * products[3] +
               f[4] * products[4] + f[5] * products[5];
    }
    // N = K^-1 by cofactors. A singular K (no stiffness) gives N = 0: the direction
    // contributes nothing.
    const Extended c00 = K[4] * K[8] - K[5] * K[7];
    const Extended c01 = K[5] * K[6] - K[3] * K[8];
    const Extended c02 = K[3] * K[7] - K[4] * K[6];
    const Extended det = K[0] * c00 + K[1] * c01 + K[2] * c02;
    if (det == 0) {
        t.N.fill(0);
        return;
    }
    const Extended r = 1 / det;
    t.N = {c00 * r, (K[2] * K[7] - K[1] * K[8]) * r, (K[1] * K[5] - K[2] * K[4]) * r,
           c01 * r, (K[0] * K[8] - K[2] * K[6]) * r, (K[2] * K[3] - K[0] * K[5]) * r,
           c02 * r, (K[1] * K[6] - K[0] * K[7]) * r, (K[0] * K[4] - K[1] * K[3]) * r};
}

const DirectionTerms& PolarizationKernel::Terms(Extended phi, Extended theta) const {
    if (!memo_) {
        ComputeTerms(phi, theta, scratch_);
        return scratch_;
    }
    // Two-way set: the newer direction first; a miss moves it to the second place.
    DirectionTerms* set = &memo_[2 * MemoSlot(phi, theta)];
    if (set[0].phi == phi && set[0].theta == theta) return set[0];
    if (set[1].phi == phi && set[1].theta == theta) return set[1];
    set[1] = set[0];
    ComputeTerms(phi, theta, set[0]);
    return set[0];
}

Extended PolarizationKernel::operator()(int i, int j, int k, int l, Extended phi,
                                        Extended theta) const {
    const DirectionTerms& t = Terms(phi, theta);
    auto n = [&t](int a, int b) { return t.N[(a - 1) * 3 + (b - 1)]; };
    const auto& xi = t.xi;
    return t.weight * (xi[j] * xi[l] * n(i, k) + xi[i] * xi[l] * n(j, k) + xi[j] * xi[k] * n(i, l) +
                       xi[i] * xi[k] * n(j, l));
}

Extended PolarizationIntegrand(const EllipsoidAxisLength& axes, const Tensor4& L, int i, int j,
                               int k, int l, Extended phi, Extended theta) {
    return PolarizationKernel(axes, L)(i, j, k, l, phi, theta);
}

} // namespace kelvara::elasticity
