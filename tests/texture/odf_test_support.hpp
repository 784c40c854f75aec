// Shared pieces of the texture tests: test ODFs with known symmetry, filling a store
// directly, and writing small files into a temporary folder.
#pragma once

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "core/declare.hpp"
#include "support/temp_folder.hpp"
#include "texture/odf_store.hpp"

namespace kelvara::texture::testing {

inline constexpr Extended kPi = 3.141592653589793238462643383279502884L;

inline Extended Rad(Extended degrees) {
    return degrees * kPi / 180;
}

// Bunge orientation matrix g = Rz(phi2) Rx(PHI) Rz(phi1) (passive), written out here
// independently of the crystallography code; angles in degrees, rows 0..2.
struct Matrix3 {
    Extended m[3][3];
};
inline Matrix3 BungeMatrix(Extended phi1, Extended PHI, Extended phi2) {
    const Extended c1 = std::cos(Rad(phi1)), s1 = std::sin(Rad(phi1));
    const Extended c = std::cos(Rad(PHI)), s = std::sin(Rad(PHI));
    const Extended c2 = std::cos(Rad(phi2)), s2 = std::sin(Rad(phi2));
    return {{{c1 * c2 - s1 * s2 * c, s1 * c2 + c1 * s2 * c, s2 * s},
             {-c1 * s2 - s1 * c2 * c, -s1 * s2 + c1 * c2 * c, c2 * s},
             {s1 * s, -c1 * s, c}}};
}

// An ODF with cubic crystal and orthorhombic sample symmetry:
// f(g) = 1 + 0.1 sum_j w_j sum_i g_ij^4 with w = (1, 2, 3). Cubic operators act on
// g from the left as signed permutations of its rows, orthorhombic sample operators
// from the right as sign changes of its columns; neither changes the sums. The
// column weights keep f from having more symmetry than that. Values in [1.2, 1.6].
inline Extended CubicOrthoODF(Extended phi1, Extended PHI, Extended phi2) {
    const Matrix3 g = BungeMatrix(phi1, PHI, phi2);
    Extended f = 1;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            f += Extended(0.1) * (j + 1) * std::pow(g.m[i][j], 4);
    return f;
}

// An ODF with hexagonal crystal (622) and orthorhombic sample symmetry:
// f(g) = 1 + 0.1 sum_j w_j g_3j^4 + 0.05 sum_j v_j Re((g_1j + i g_2j)^6), w = (1, 2, 3),
// v = (3, 1, 2). A turn by 60 degrees about the crystal c axis multiplies g_1j + i g_2j
// by a sixth root of unity; the diads perpendicular to c change the signs of rows 2
// and 3 (or 1 and 3) and so conjugate it; the sample diads change the signs of
// columns. None changes f. Values in [0.55, 1.75].
inline Extended HexOrthoODF(Extended phi1, Extended PHI, Extended phi2) {
    const Matrix3 g = BungeMatrix(phi1, PHI, phi2);
    const Extended w[3] = {1, 2, 3}, v[3] = {3, 1, 2};
    Extended f = 1;
    for (int j = 0; j < 3; ++j) {
        const Extended x = g.m[0][j], y = g.m[1][j];
        // Re((x + i y)^6) = x^6 - 15 x^4 y^2 + 15 x^2 y^4 - y^6
        const Extended re6 = std::pow(x, 6) - 15 * std::pow(x, 4) * y * y +
                             15 * x * x * std::pow(y, 4) - std::pow(y, 6);
        f += Extended(0.1) * w[j] * std::pow(g.m[2][j], 4) + Extended(0.05) * v[j] * re6;
    }
    return f;
}

using GridFunction = std::function<Extended(Extended phi1, Extended PHI, Extended phi2)>;

// A full store whose grid points inside the box (degrees) hold f, all others 0;
// the record then holds an ODF in use.
inline void FillBox(OrientationsRec& r, const GridFunction& f, int M1 = 360, int MP = 180,
                    int M2 = 360) {
    NewODFStore(r);
    for (int i1 = 0; 5 * i1 <= M1; ++i1)
        for (int iP = 0; 5 * iP <= MP; ++iP)
            for (int i2 = 0; 5 * i2 <= M2; ++i2)
                r.ODF[GridIndex(i1, iP, i2)] = f(5 * i1, 5 * iP, 5 * i2);
    r.ODFNUMP = ODFGridPoints;
    r.UseODF = true;
    SetFullGridLimits(r);
}

// The ODF of `store` in use by `rec`: the arrays (shared, not copied), the point count,
// the box and its grid counts.
inline void UseStoreOf(OrientationsRec& rec, const OrientationsRec& store) {
    rec.ODF = store.ODF;
    rec.phi1 = store.phi1;
    rec.phi = store.phi;
    rec.phi2 = store.phi2;
    rec.ODFNUMP = store.ODFNUMP;
    rec.UseODF = true;
    rec.maxphi1 = store.maxphi1;
    rec.maxphi = store.maxphi;
    rec.maxphi2 = store.maxphi2;
    rec.ODFn_phi1 = store.ODFn_phi1;
    rec.ODFn_phi = store.ODFn_phi;
    rec.ODFn_phi2 = store.ODFn_phi2;
}

inline Extended Stored(const OrientationsRec& r, int phi1, int PHI, int phi2) {
    return r.ODF[GridIndex(phi1 / 5, PHI / 5, phi2 / 5)];
}

using kelvara::testing::TempFolder;

inline std::string Fixture(const std::string& relative) {
    return std::string(KELVARA_FIXTURES) + "/" + relative;
}

} // namespace kelvara::texture::testing
