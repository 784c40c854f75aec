#include "texture/fibre_path.hpp"

#include <algorithm>
#include <cmath>

#include "core/angle_functions.hpp"
#include "crystallography/euler_angles.hpp"
#include "texture/odf_store.hpp"

namespace kelvara::texture {

namespace {

constexpr Extended kTwoPi = 2 * core::Pi;
constexpr int kLines = 180 / ODFGridStep; // lines through the origin 5 degrees apart
constexpr Extended kStep = core::Pi / kLines;

Extended Wrap(Extended w) {
    w = std::fmod(w, kTwoPi);
    return w < 0 ? w + kTwoPi : w;
}

// Roots in [0, 2 pi) of p + q cos w + r sin w = 0.
void AddRoots(Extended p, Extended q, Extended r, std::vector<Extended>& out) {
    const Extended R = std::hypot(q, r);
    if (R < Extended(1e-15)) return;
    const Extended x = -p / R;
    if (x < -1 || x > 1) return;
    const Extended delta = std::atan2(r, q);
    const Extended half = std::acos(x);
    out.push_back(Wrap(delta + half));
    out.push_back(Wrap(delta - half));
}

} // namespace

FibrePath::FibrePath(Extended psi_s, Extended phi_s, Extended psi_c, Extended phi_c) {
    const Tensor2 P = crystallography::EulerMatrix(0, psi_c, core::Pi / 2 - phi_c);
    const Tensor2 M1 = crystallography::EulerMatrix(phi_s + core::Pi / 2, psi_s, 0);
    // P Rz(w) M1 with Rz(w) = ((c, s, 0), (-s, c, 0), (0, 0, 1)).
    for (int i = 1; i <= 3; ++i)
        for (int j = 1; j <= 3; ++j) {
            a_[i - 1][j - 1] = P(i, 3) * M1(3, j);
            b_[i - 1][j - 1] = P(i, 1) * M1(1, j) + P(i, 2) * M1(2, j);
            c_[i - 1][j - 1] = P(i, 1) * M1(2, j) - P(i, 2) * M1(1, j);
        }
}

Tensor2 FibrePath::Orientation(Extended cosOmega, Extended sinOmega) const {
    Tensor2 g;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            g.v[i * 3 + j] = a_[i][j] + b_[i][j] * cosOmega + c_[i][j] * sinOmega;
    return g;
}

EulerAnglesRec FibrePath::Angles(Extended omega) const {
    return crystallography::EulerFromMatrix(Orientation(std::cos(omega), std::sin(omega)));
}

std::vector<Extended> FibrePath::Breakpoints() const {
    std::vector<Extended> w;
    w.reserve(8 * kLines + 2);
    const int uniform = 2 * kLines;
    for (int k = 0; k < uniform; ++k)
        w.push_back(k * kStep);
    w.push_back(kTwoPi);
    // PHI = 5 k: g33 = cos(5 k).
    for (int k = 1; k < kLines; ++k)
        AddRoots(a_[2][2] - std::cos(k * kStep), b_[2][2], c_[2][2], w);
    // phi1 is the angle of (-g32, g31), phi2 that of (g23, g13); each lies on the line
    // at beta through the origin where y cos beta - x sin beta = 0.
    auto lineCrossings = [&](int iy, int jy, Extended sy, int ix, int jx, Extended sx) {
        for (int k = 0; k < kLines; ++k) {
            const Extended cb = std::cos(k * kStep), sb = std::sin(k * kStep);
            const Extended ky = sy * cb, kx = -sx * sb;
            AddRoots(ky * a_[iy][jy] + kx * a_[ix][jx], ky * b_[iy][jy] + kx * b_[ix][jx],
                     ky * c_[iy][jy] + kx * c_[ix][jx], w);
        }
    };
    lineCrossings(2, 0, 1, 2, 1, -1); // phi1: y = g31, x = -g32
    lineCrossings(0, 2, 1, 1, 2, 1);  // phi2: y = g13, x = g23
    // Near PHI = 0 or 180 EulerFromMatrix puts the whole turn into phi1, the angle of
    // (g11, g12).
    if (std::fabs(a_[2][2]) + std::hypot(b_[2][2], c_[2][2]) > std::cos(kStep))
        lineCrossings(0, 1, 1, 0, 0, 1);
    std::sort(w.begin(), w.end());
    w.erase(std::unique(w.begin(), w.end(),
                        [](Extended x, Extended y) { return y - x < Extended(1e-12); }),
            w.end());
    if (w.back() < kTwoPi) w.push_back(kTwoPi);
    return w;
}

void FibrePath::Entries(double (&a)[3][3], double (&b)[3][3], double (&c)[3][3]) const {
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            a[i][j] = double(a_[i][j]);
            b[i][j] = double(b_[i][j]);
            c[i][j] = double(c_[i][j]);
        }
}

} // namespace kelvara::texture
