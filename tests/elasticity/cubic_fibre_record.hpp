// A cubic crystal measured in one reflection and direction, as the stress-factor
// calculation prepares it: shared by the tests of the grain compliance and of its
// texture-weighted mean.
#pragma once

#include "core/angle_functions.hpp"
#include "core/declare.hpp"
#include "core/tensor_pack.hpp"
#include "crystallography/plane_normal.hpp"
#include "crystallography/unit_cell.hpp"
#include "elasticity/elastic_test_helpers.hpp"
#include "elasticity/eshelby.hpp"
#include "elasticity/interaction_model.hpp"
#include "elasticity/macro_constants.hpp"

namespace kelvara::testing_records {

using testing_helpers::CubicVector;

inline const FloatVec Iron = CubicVector(237, 141, 116); // GPa

// A cubic crystal of the constants cij in the self-consistent (Kroener) aggregate of
// spherical grains, with the sphere's Eshelby tensors, measured in reflection hkl
// along (psi_s, phi_s) (radians).
inline OrientationsRec CubicRecord(const FloatVec& cij, Extended h, Extended k, Extended l,
                                   Extended psi_s = 0, Extended phi_s = 0) {
    OrientationsRec rec;
    rec.Cryst.a = rec.Cryst.b = rec.Cryst.c = 2.868L;
    rec.Cryst.alpha = rec.Cryst.beta = rec.Cryst.gamma = core::Pi / 2;
    rec.Cryst.SYS = 1;
    crystallography::BuildCrystalData(rec.Cryst);
    rec.hkl = {{h, k, l}};
    crystallography::PlaneNormalAngles(rec.Cryst, h, k, l, rec.CrystPolAngles.phi,
                                       rec.CrystPolAngles.psi);
    FloatVec v = cij;
    elasticity::CalcIsoMaConst(rec, v, elasticity::model::Kroener); // rec.Lr := cij, v := aggregate
    rec.L = core::ExpandCijkl(v);
    rec.AxisLength = {1, 1, 1};
    rec.SYMMETRY = 0;
    elasticity::UpdateEshelby(rec);
    rec.InvSym = 11;
    rec.SamplePolAngles = {phi_s, psi_s};
    return rec;
}

// Reuss DECs of a cubic crystal (Voigt-notation compliances S11, S12, S44):
// s1 = S12 + S0 G, 1/2 s2 = S11 - S12 - 3 S0 G with S0 = S11 - S12 - S44/2 and
// G = (h2k2 + k2l2 + l2h2)/(h2 + k2 + l2)^2 (Reuss 1929, in the
// cubic form of the orientation parameter G).
inline void CubicReussDECs(Extended c11, Extended c12, Extended c44, Extended h, Extended k,
                           Extended l, Extended& s1, Extended& s2) {
    const Extended d = (c11 - c12) * (c11 + 2 * c12);
    const Extended S11 = (c11 + c12) / d, S12 = -c12 / d, S44 = 1 / c44;
    const Extended S0 = S11 - S12 - S44 / 2;
    const Extended q = h * h + k * k + l * l;
    const Extended G = (h * h * k * k + k * k * l * l + l * l * h * h) / (q * q);
    s1 = S12 + S0 * G;
    s2 = S11 - S12 - 3 * S0 * G;
}

} // namespace kelvara::testing_records
