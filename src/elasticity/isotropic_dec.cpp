/*
 * Computes the diffraction elastic constants s1 and 1/2 s2 of an untextured sample for the
 * record's reflection. IsotropicGrainCompliance picks the unrotated grain compliance from the
 * model's formula. CalcIsotropicDEC projects that compliance onto the plane normal with
 * DecFromCompliance. The modified Voigt model instead averages the grain stiffness over the fibre
 * about the normal and inverts the result. On success CalcIsotropicDEC overwrites the record's
 * axis lengths and pole angles, and the new values stay after the call.
 */
#include "elasticity/isotropic_dec.hpp"

#include <cmath>
#include <limits>

#include "core/tensor_invert.hpp"
#include "core/tensor_ops.hpp"
#include "core/tensor_pack.hpp"
#include "crystallography/plane_normal.hpp"
#include "elasticity/grain_compliance.hpp"
#include "elasticity/interaction_model.hpp"
#include "elasticity/model_compliance.hpp"

namespace kelvara::elasticity {

void DecFromCompliance(const Tensor4& A, const Tensor1& n, Extended& s1, Extended& s2) {
    Extended hydrostatic = 0; // sum n_i n_j d_kl A_ijkl
    Extended uniaxial = 0;    // sum n_i n_j n_k n_l A_ijkl
    for (int i = 1; i <= 3; ++i)
        for (int j = 1; j <= 3; ++j) {
            const Extended nn = n(i) * n(j);
            for (int k = 1; k <= 3; ++k) {
                hydrostatic += nn * A(i, j, k, k);
                for (int l = 1; l <= 3; ++l)
                    uniaxial += nn * n(k) * n(l) * A(i, j, k, l);
            }
        }
    // Example: for A = s1 d_ij d_kl + s2 (d_ik d_jl + d_il d_jk)/2, uniaxial = s1 + s2 and
    // hydrostatic = 3 s1 + s2, and these two lines recover s1 and s2.
    s1 = (hydrostatic - uniaxial) / 2;
    s2 = (3 * uniaxial - hydrostatic) / 2;
}

std::optional<Tensor4> IsotropicGrainCompliance(const OrientationsRec& rec, Integer code) {
    const InteractionModel* row = FindModel(code);
    if (row == nullptr || !row->untexturedDEC) return std::nullopt;
    // ModifiedVoigt has untexturedDEC set but falls to the default and gets nullopt.
    // CalcIsotropicDEC handles it through the fibre mean instead.
    switch (row->formula) {
    case GrainFormula::Voigt:
        return VoigtCompliance(rec.Lr);
    case GrainFormula::Reuss:
        return rec.Mr;
    case GrainFormula::Hill:
        return HillCompliance(VoigtCompliance(rec.Lr), rec.Mr);
    case GrainFormula::SelfConsistent:
        // Uses the crystal's own Lr, unrotated, and always the general inversion, whatever the
        // record's InvSym.
        return SelfConsistentCompliance(code, rec.Lr,
                                        {rec.L, rec.M, core::TensorContract(rec.L, rec.W)},
                                        core::inversion::General);
    default:
        return std::nullopt;
    }
}

DecResult CalcIsotropicDEC(OrientationsRec& rec, FloatVec& v, Integer code) {
    const bool modifiedVoigt = FormulaOf(code) == GrainFormula::ModifiedVoigt;
    const std::optional<Tensor4> a = IsotropicGrainCompliance(rec, code);
    Extended phi = 0, psi = 0;
    const bool hasNormal =
        crystallography::PlaneNormalAngles(rec.Cryst, rec.hkl(1), rec.hkl(2), rec.hkl(3), phi, psi);
    // On failure v[0] is set to 0 and v[1]..v[21] to NaN, so v must hold at least 22 entries.
    if ((!a && !modifiedVoigt) || !hasNormal) {
        const Extended nan = std::numeric_limits<Extended>::quiet_NaN();
        rec.s1 = nan;
        rec.s2 = nan;
        v[0] = 0;
        for (int n = 1; n <= 21; ++n)
            v[n] = nan;
        // When the model and the plane normal both fail, the model message is the one returned.
        if (!a && !modifiedVoigt)
            return {DecStatus::ModelNotAvailable, "The grain-interaction model " + ModelName(code) +
                                                      " is not available for the DECs of an "
                                                      "untextured sample!"};
        return {DecStatus::NoPlaneNormal, "The reflection has no lattice plane normal in this "
                                          "cell!"};
    }
    // These values make FibreMeanGrainCompliance build its fibre about the reflection's plane
    // normal.
    rec.AxisLength = {1, 1, 1};
    rec.SamplePolAngles = {0, 0};
    rec.CrystPolAngles = {phi, psi};
    if (modifiedVoigt) {
        // The inverse of the mean stiffness of the grains that diffract, in the frame
        // whose Z axis is the plane normal; the mean about that axis is exact with
        // ExactFibreIntervals and transversely isotropic, so F11 = F22.
        Tensor4 mean;
        FibreMeanGrainCompliance(rec, code, ExactFibreIntervals, mean);
        const core::StressFactorTensor F = core::StressFactors(mean, {});
        rec.s1 = F(1, 1);
        // With the transverse isotropy, F11 = s1 and F33 = s1 + s2.
        rec.s2 = F(3, 3) - F(1, 1);
        v = core::PackCijkl(mean);
        return {};
    }
    // psi is the polar angle from Z and phi the azimuth, so psi = 0 gives n = (0, 0, 1).
    const Tensor1 n{{std::sin(psi) * std::cos(phi), std::sin(psi) * std::sin(phi), std::cos(psi)}};
    DecFromCompliance(*a, n, rec.s1, rec.s2);
    v = core::PackCijkl(*a);
    return {};
}

} // namespace kelvara::elasticity
