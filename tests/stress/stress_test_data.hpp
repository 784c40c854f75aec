// Synthetic diffraction data of an untextured polycrystal for the stress tests: lattice
// spacings computed from a known stress tensor with the closed form
// eps(phi, psi) = 1e-6 * (S1 tr(sigma) + 1/2 S2 n.sigma.n), n = (sin psi cos phi,
// sin psi sin phi, cos psi), independently of the code under test.
#pragma once

#include <array>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "core/declare.hpp"
#include "core/number_format.hpp"
#include "stress/worksheet_rows.hpp"

namespace kelvara::stress::testdata {

// DECs of iron (211), s1 = -1.281409e-3 and 1/2 s2 = 5.762561e-3 1/GPa, in the
// worksheet unit MPa^-1*10^-6 (= 1000 * 1/GPa).
constexpr Extended S1Fe = -1.281409L;
constexpr Extended S2Fe = 5.762561L;

// Stress components in the worksheet order xx, yy, zz, yz, xz, xy (MPa).
using Stress6 = std::array<Extended, 6>;

constexpr Extended Pi = 3.14159265358979323846264338327950288L;

inline Tensor1 Direction(Extended phiDeg, Extended psiDeg) {
    const Extended phi = phiDeg * Pi / 180, psi = psiDeg * Pi / 180;
    Tensor1 n;
    n(1) = std::sin(psi) * std::cos(phi);
    n(2) = std::sin(psi) * std::sin(phi);
    n(3) = std::cos(psi);
    return n;
}

inline Tensor2 StressTensor(const Stress6& s) {
    Tensor2 t;
    t(1, 1) = s[0];
    t(2, 2) = s[1];
    t(3, 3) = s[2];
    t(2, 3) = t(3, 2) = s[3];
    t(1, 3) = t(3, 1) = s[4];
    t(1, 2) = t(2, 1) = s[5];
    return t;
}

// Lattice strain of the direction (phi, psi) under the stress s.
inline Extended IsoStrain(Extended phiDeg, Extended psiDeg, const Stress6& s) {
    const Tensor1 n = Direction(phiDeg, psiDeg);
    const Tensor2 t = StressTensor(s);
    Extended nsn = 0;
    for (int i = 1; i <= 3; ++i)
        for (int j = 1; j <= 3; ++j)
            nsn += n(i) * t(i, j) * n(j);
    return 1.0e-6L * (S1Fe * (s[0] + s[1] + s[2]) + S2Fe * nsn);
}

// Worksheet F columns of the direction: F_ij = S1 delta_ij + 1/2 S2 n_i n_j, the
// shear columns holding the whole coefficient 2 F_ij of the shear stress.
inline std::array<Extended, 6> IsoFColumns(Extended phiDeg, Extended psiDeg) {
    const Tensor1 n = Direction(phiDeg, psiDeg);
    return {S1Fe + S2Fe * n(1) * n(1), S1Fe + S2Fe * n(2) * n(2), S1Fe + S2Fe * n(3) * n(3),
            2 * S2Fe * n(2) * n(3),    2 * S2Fe * n(1) * n(3),    2 * S2Fe * n(1) * n(2)};
}

struct Measurement {
    std::string label = "1";
    Extended phi = 0, psi = 0, d = 0, dSigma = 1e-5L, d0 = 0, d0Sigma = 1e-5L, eps0 = 0;
};

// Several azimuths and tilts psi = 0 .. 65 degrees.
inline std::vector<std::array<Extended, 2>> Directions() {
    std::vector<std::array<Extended, 2>> dirs;
    for (Extended phi : {0.0L, 45.0L, 90.0L, 135.0L, 180.0L, 270.0L})
        for (Extended psi : {0.0L, 15.0L, 25.0L, 35.0L, 45.0L, 55.0L, 65.0L})
            dirs.push_back({phi, psi});
    return dirs;
}

// A dataset over Directions(): d = d0 (1 + eps + eps0) plus Gaussian noise of
// standard deviation noise (none when 0).
inline std::vector<Measurement> Dataset(const std::string& label, const Stress6& s, Extended d0,
                                        Extended noise = 0, unsigned seed = 1,
                                        Extended eps0Step = 0) {
    std::mt19937_64 rng(seed);
    std::normal_distribution<double> gauss(0.0, 1.0);
    std::vector<Measurement> out;
    int i = 0;
    for (const auto& dir : Directions()) {
        Measurement m;
        m.label = label;
        m.phi = dir[0];
        m.psi = dir[1];
        m.d0 = d0;
        m.eps0 = eps0Step * (i++ % 5);
        m.d = d0 * (1 + IsoStrain(m.phi, m.psi, s) + m.eps0);
        if (noise > 0) {
            m.d += noise * static_cast<Extended>(gauss(rng));
            m.dSigma = noise;
        }
        out.push_back(m);
    }
    return out;
}

inline std::string Text(Extended v) {
    return core::FloatToStr(v);
}

// Worksheet texts of the measurements in rows 1.. in the Fij or DEC layout, with the
// given stress cells in every result row (the fixed values).
inline WorksheetTexts Sheet(const std::vector<Measurement>& ms, bool useFij,
                            const Stress6& resultCells = {}, int extraRows = 3) {
    WorksheetTexts sheet;
    sheet.useFij = useFij;
    sheet.rows.resize(ms.size() + 1 + extraRows);
    for (auto& row : sheet.rows) {
        row = WorksheetRowTexts{};
        for (std::string* cell :
             {&row.label, &row.phi, &row.psi, &row.d, &row.dSigma, &row.d0, &row.d0Sigma})
            *cell = std::string(" ");
        for (int i = 0; i < 6; ++i)
            row.stress[i] = Text(resultCells[i]);
    }
    for (std::size_t r = 1; r <= ms.size(); ++r) {
        const Measurement& m = ms[r - 1];
        WorksheetRowTexts& row = sheet.rows[r];
        row.label = m.label;
        row.phi = Text(m.phi);
        row.psi = Text(m.psi);
        row.d = Text(m.d);
        row.dSigma = Text(m.dSigma);
        row.d0 = Text(m.d0);
        row.d0Sigma = Text(m.d0Sigma);
        const auto f = IsoFColumns(m.phi, m.psi);
        for (int i = 0; i < 6; ++i)
            row.F[i] = Text(f[i]);
        row.S1 = Text(S1Fe);
        row.S2 = Text(S2Fe);
        row.eps0 = Text(m.eps0);
    }
    return sheet;
}

} // namespace kelvara::stress::testdata
