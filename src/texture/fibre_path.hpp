// The fibre of orientations that bring a crystal plane normal (psi_c, phi_c) into a
// measurement direction (psi_s, phi_s), as a function of the turn omega about that
// direction, and the places where it crosses the cells of the 5-degree ODF grid.
//
// g(omega) = EulerMatrix(omega, psi_c, pi/2 - phi_c) . EulerMatrix(phi_s + pi/2, psi_s, 0)
//          = P Rz(omega) M1 with P = EulerMatrix(0, psi_c, pi/2 - phi_c),
// the matrix of DiffractionOrientation; so every entry is a + b cos omega + c sin omega
// and no trigonometric function of the fixed angles is needed per orientation.
#pragma once

#include <vector>

#include "core/declare.hpp"

namespace kelvara::texture {

class FibrePath {
public:
    // Angles in radians.
    FibrePath(Extended psi_s, Extended phi_s, Extended psi_c, Extended phi_c);

    // g(omega) (sample -> crystal components).
    Tensor2 Orientation(Extended cosOmega, Extended sinOmega) const;

    // Bunge angles of g(omega) as EulerFromMatrix gives them (radians).
    EulerAnglesRec Angles(Extended omega) const;

    // The turns in [0, 2 pi] at which the Euler angles of g cross a grid plane (a
    // multiple of 5 degrees in phi1, PHI or phi2; where the fibre comes within one step
    // of PHI = 0 or 180, also in the turn phi1 that EulerFromMatrix reports there),
    // together with every 5 degrees of omega; sorted, from 0 to 2 pi. Between two of
    // them the trilinear ODF along the fibre is a smooth function of omega. Real is
    // Extended (the reference) or double (from the entries rounded to double, for the
    // hot loop: the crossings move by rounding only).
    template <class Real> std::vector<Real> Breakpoints() const;

    // The coefficients of g(omega) = a + b cos omega + c sin omega, entry [i][j] of
    // (i + 1, j + 1), rounded to double.
    void Entries(double (&a)[3][3], double (&b)[3][3], double (&c)[3][3]) const;

private:
    // Entry (i, j), 0-based: a + b cos + c sin.
    Extended a_[3][3], b_[3][3], c_[3][3];
};

template <> std::vector<Extended> FibrePath::Breakpoints<Extended>() const;
template <> std::vector<double> FibrePath::Breakpoints<double>() const;

} // namespace kelvara::texture
