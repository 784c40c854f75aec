#include "texture/fibre_path.hpp"

#include <algorithm>
#include <cmath>
#include <type_traits>

#include "core/angle_functions.hpp"
#include "crystallography/euler_angles.hpp"
#include "texture/grid_turns.hpp"
#include "texture/odf_store.hpp"

namespace kelvara::texture {

namespace {

constexpr Extended kTwoPi = 2 * core::Pi;
constexpr int kLines = 180 / ODFGridStep; // lines through the origin 5 degrees apart
constexpr Extended kStep = core::Pi / kLines;

// 1 - |x| below which a pair of roots is found in long double (the roots then lie
// within 0.09 of each other).
constexpr Extended kNearTangent = 1e-3L;

// w taken into [0, 2 pi) from (-2 pi, 4 pi), where the roots below lie: adding or
// subtracting one period, which is what fmod and the correction of a negative
// remainder give there.
template <class Real> Real Wrap(Real w) {
    if (w >= Real(kTwoPi)) return w - Real(kTwoPi);
    return w < 0 ? w + Real(kTwoPi) : w;
}

// Roots in [0, 2 pi) of p + q cos w + r sin w = 0, as Real. p, q, r and x = -p / R are
// long double and the same for either Real: where the fibre touches a grid plane, x is
// 1 or -1 but for rounding, and its last bit decides whether there are two crossings a
// fraction of a nanoradian apart or none; both kernels must decide alike, or their
// pieces, and with them the high Fourier moments, differ far beyond rounding. Near
// such a tangency (1 - |x| below kNearTangent) the two roots come close together and
// their distance, 2 acos x, reacts to rounding a hundred times more: there the angles
// are taken in long double too. Elsewhere the double ones differ from those by
// rounding only. R is a plain square root (q and r come from the entries of a
// rotation, far from overflow and underflow).
template <class Real> void AddRoots(Extended p, Extended q, Extended r, std::vector<Real>& out) {
    constexpr bool fast = std::is_same_v<Real, double>;
    const Extended R = std::sqrt(q * q + r * r);
    if (R < Extended(1e-15)) return;
    const Extended x = -p / R;
    if (x < -1 || x > 1) return;
    if (fast && 1 - std::fabs(x) > kNearTangent) {
        const double delta = std::atan2(double(r), double(q));
        const double half = std::acos(double(x));
        out.push_back(Wrap(delta + half));
        out.push_back(Wrap(delta - half));
        return;
    }
    const Extended delta = std::atan2(r, q);
    const Extended half = std::acos(x);
    out.push_back(Real(Wrap(delta + half)));
    out.push_back(Real(Wrap(delta - half)));
}

// The crossings of the fibre with entries a + b cos w + c sin w (see Breakpoints).
template <class Real>
std::vector<Real> Crossings(const Extended (&a)[3][3], const Extended (&b)[3][3],
                            const Extended (&c)[3][3]) {
    const GridTurnTable& lines = GridTurns();
    std::vector<Real> w;
    w.reserve(8 * kLines + 2);
    const int uniform = 2 * kLines;
    for (int k = 0; k < uniform; ++k)
        w.push_back(Real(k * kStep));
    w.push_back(Real(kTwoPi));
    // PHI = 5 k: g33 = cos(5 k).
    for (int k = 1; k < kLines; ++k)
        AddRoots<Real>(a[2][2] - lines.cos[k], b[2][2], c[2][2], w);
    // phi1 is the angle of (-g32, g31), phi2 that of (g23, g13); each lies on the line
    // at beta through the origin where y cos beta - x sin beta = 0.
    auto lineCrossings = [&](int iy, int jy, Extended sy, int ix, int jx, Extended sx) {
        for (int k = 0; k < kLines; ++k) {
            const Extended ky = sy * lines.cos[k], kx = -sx * lines.sin[k];
            AddRoots<Real>(ky * a[iy][jy] + kx * a[ix][jx], ky * b[iy][jy] + kx * b[ix][jx],
                           ky * c[iy][jy] + kx * c[ix][jx], w);
        }
    };
    lineCrossings(2, 0, 1, 2, 1, -1); // phi1: y = g31, x = -g32
    lineCrossings(0, 2, 1, 1, 2, 1);  // phi2: y = g13, x = g23
    // Near PHI = 0 or 180 EulerFromMatrix puts the whole turn into phi1, the angle of
    // (g11, g12).
    if (std::fabs(a[2][2]) + std::hypot(b[2][2], c[2][2]) > lines.cos[1])
        lineCrossings(0, 1, 1, 0, 0, 1);
    std::sort(w.begin(), w.end());
    w.erase(std::unique(w.begin(), w.end(), [](Real x, Real y) { return y - x < Real(1e-12); }),
            w.end());
    // The list ends at 2 pi: a crossing within the tolerance below it (a rounding of 2 pi
    // itself) becomes 2 pi instead of leaving a piece of a few units of rounding.
    if (Real(kTwoPi) - w.back() < Real(1e-12))
        w.back() = Real(kTwoPi);
    else
        w.push_back(Real(kTwoPi));
    return w;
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

template <> std::vector<Extended> FibrePath::Breakpoints<Extended>() const {
    return Crossings<Extended>(a_, b_, c_);
}

template <> std::vector<double> FibrePath::Breakpoints<double>() const {
    return Crossings<double>(a_, b_, c_);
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
