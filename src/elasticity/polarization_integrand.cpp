#include "elasticity/polarization_integrand.hpp"

#include <cmath>
#include <limits>

#include "core/angle_functions.hpp"

namespace kelvara::elasticity {

namespace {

constexpr Extended InvFourPi = 1 / (4 * core::Pi);

// Index pairs (i, k) of the six distinct products xi_i xi_k, 1-based.
constexpr int ProductI[6] = {1, 2, 3, 1, 1, 2};
constexpr int ProductK[6] = {1, 2, 3, 2, 3, 3};

} // namespace

PolarizationKernel::PolarizationKernel(const EllipsoidAxisLength& axes, const Tensor4& L)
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
}

Extended PolarizationKernel::operator()(int i, int j, int k, int l, Extended phi,
                                        Extended theta) const {
    if (!(phi == lastPhi_)) {
        cosPhi_ = std::cos(phi);
        sinPhi_ = std::sin(phi);
        lastPhi_ = phi;
    }
    const Extended sinTheta = std::sin(theta);
    const Extended xi[4] = {0, cosPhi_ * sinTheta * invA_, sinPhi_ * sinTheta * invB_,
                            std::cos(theta) * invC_};
    const Extended products[6] = {xi[1] * xi[1], xi[2] * xi[2], xi[3] * xi[3],
                                  xi[1] * xi[2], xi[1] * xi[3], xi[2] * xi[3]};
    Extended K[9];
    for (int p = 0; p < 9; ++p) {
        const auto& f = fold_[p];
        K[p] = f[0] * products[0] + f[1] * products[1] + f[2] * products[2] + f[3] * products[3] +
               f[4] * products[4] + f[5] * products[5];
    }
    // N = K^-1 by cofactors; a singular K (no stiffness) contributes nothing, as the
    // 3x3 inversion leaves a zero result unchanged.
    const Extended c00 = K[4] * K[8] - K[5] * K[7];
    const Extended c01 = K[5] * K[6] - K[3] * K[8];
    const Extended c02 = K[3] * K[7] - K[4] * K[6];
    const Extended det = K[0] * c00 + K[1] * c01 + K[2] * c02;
    if (det == 0) return 0;
    const Extended r = 1 / det;
    const Extended N[9] = {
        c00 * r, (K[2] * K[7] - K[1] * K[8]) * r, (K[1] * K[5] - K[2] * K[4]) * r,
        c01 * r, (K[0] * K[8] - K[2] * K[6]) * r, (K[2] * K[3] - K[0] * K[5]) * r,
        c02 * r, (K[1] * K[6] - K[0] * K[7]) * r, (K[0] * K[4] - K[1] * K[3]) * r};
    auto n = [&N](int a, int b) { return N[(a - 1) * 3 + (b - 1)]; };
    const Extended sum = xi[j] * xi[l] * n(i, k) + xi[i] * xi[l] * n(j, k) +
                         xi[j] * xi[k] * n(i, l) + xi[i] * xi[k] * n(j, l);
    return sinTheta * InvFourPi * 0.25L * sum;
}

Extended PolarizationIntegrand(const EllipsoidAxisLength& axes, const Tensor4& L, int i, int j,
                               int k, int l, Extended phi, Extended theta) {
    return PolarizationKernel(axes, L)(i, j, k, l, phi, theta);
}

} // namespace kelvara::elasticity
