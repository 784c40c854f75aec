/*
 * Turns packed single-crystal constants into the aggregate constants of an untextured polycrystal.
 * CalcIsoMaConst expands v into ortn.Lr and looks up the model's isotropic rule. It then averages
 * Lr directly (Voigt), averages its inverse (Reuss), or runs KroenerSolution. KroenerSolution
 * alternates an Eshelby update for the trial aggregate with a short Newton solve on C1111 and
 * C1122, driven by KroenerResidual. AggregateModuli and IsotropicStiffness convert between
 * isotropic constants and the moduli K, G, E and nu.
 */
#include "elasticity/macro_constants.hpp"

#include <array>
#include <cmath>
#include <memory>

#include "core/tensor_invert.hpp"
#include "core/tensor_ops.hpp"
#include "core/tensor_pack.hpp"
#include "elasticity/eshelby.hpp"
#include "elasticity/interaction_model.hpp"
#include "elasticity/newton_solve.hpp"

namespace kelvara::elasticity {

namespace {

constexpr Extended NewtonTolerance = 1.0e-10L;

// F(x) = L - [IsotropicAverage(X^-1)]^-1 : S with L = expansion of x and
// X = Lr + L : W - L: zero when the mean grain strain equals the aggregate strain.
void KroenerResidual(const OrientationsRec& rec, const FloatVec& x, FloatVec& F) {
    const Tensor4 L = core::ExpandCijkl(x);
    Tensor4 X = core::TensorAddScaled(
        core::TensorAddScaled(rec.Lr, core::TensorContract(L, rec.W), 1), L, -1);
    // The grain term X is fully anisotropic, so it is inverted with the triclinic method; after
    // IsotropicAverage the isotropic method suffices.
    core::InvertOrPseudoInvert(X, core::inversion::Triclinic);
    core::IsotropicAverage(X);
    core::InvertOrPseudoInvert(X, core::inversion::Isotropic);
    F = core::PackCijkl(core::TensorAddScaled(L, core::TensorContract(X, rec.S), -1));
}

MacroConstResult KroenerSolution(const OrientationsRec& ortn, FloatVec& v) {
    // A private record, so setting AxisLength, SYMMETRY, Iter, L and the Eshelby tensors leaves
    // the caller's record untouched.
    auto rec = std::make_unique<OrientationsRec>();
    CopyOrientationsScalars(ortn, *rec);
    rec->AxisLength = {1, 1, 1};
    rec->SYMMETRY = core::symmetry::Isotropic;
    rec->Iter = 2;
    static constexpr std::array<int, 2> components = {1, 4}; // C1111, C1122
    MacroConstResult result;
    for (int pass = 1; pass <= KroenerMaxPasses; ++pass) {
        rec->L = core::ExpandCijkl(v);
        // The Eshelby tensors come from the isotropic part of the trial constants and stay fixed
        // during NewtonSolve, which is why whole passes repeat until the constants stop moving.
        core::IsotropicAverage(rec->L);
        UpdateEshelby(*rec);
        const FloatVec before = v;
        NewtonSolve(v, components, rec->Iter, NewtonTolerance, NewtonTolerance, rec->SYMMETRY,
                    [&rec](const FloatVec& x, FloatVec& F) { KroenerResidual(*rec, x, F); });
        result.passes = pass;
        result.change = 0;
        // Only the two solved components count: moves of 3e-8 and 5e-8 sum to 8e-8, below
        // KroenerPassThreshold, so the pass loop stops.
        for (int n : components)
            result.change += std::fabs(v[n] - before[n]);
        result.converged = result.change < KroenerPassThreshold;
        if (result.converged) break;
    }
    return result;
}

} // namespace

MacroConstResult CalcIsoMaConst(OrientationsRec& ortn, FloatVec& v, Integer modelCode) {
    ortn.Lr = core::ExpandCijkl(v);
    const InteractionModel* row = FindModel(modelCode);
    // A code with no table row falls back to the self-consistent solution.
    const AggregateRule rule = row != nullptr ? row->isotropic : AggregateRule::SelfConsistent;
    if (rule == AggregateRule::Reuss) {
        Tensor4 t = ortn.Lr;
        MacroConstResult result;
        const core::InversionResult inversion = core::InvertTensor(t, ortn.Cryst.SYS);
        // A singular crystal is only flagged; the average still proceeds with the pseudo-inverse.
        result.singularCrystal = inversion == core::InversionResult::PseudoInverted ||
                                 inversion == core::InversionResult::NotConverged;
        core::IsotropicAverage(t);
        core::InvertOrPseudoInvert(t, core::inversion::Isotropic);
        v = core::PackCijkl(t);
        return result;
    }
    if (rule == AggregateRule::Voigt) {
        Tensor4 t = ortn.Lr;
        core::IsotropicAverage(t);
        v = core::PackCijkl(t);
        return {};
    }
    return KroenerSolution(ortn, v);
}

IsotropicModuli AggregateModuli(const FloatVec& v) {
    using namespace core::voigt;
    IsotropicModuli m;
    m.K = (v[C11] + 2 * v[C12]) / 3;
    m.G = v[C66];
    // For example K = 160 and G = 80 give E = 115200/560 = 205.7 and nu = 320/1120 = 0.286.
    m.E = 9 * m.K * m.G / (3 * m.K + m.G);
    m.nu = (3 * m.K - 2 * m.G) / (2 * (3 * m.K + m.G));
    return m;
}

Tensor4 IsotropicStiffness(Extended E, Extended nu) {
    const Extended d = (1 - 2 * nu) * (1 + nu);
    const Extended c11 = (1 - nu) * E / d, c12 = nu * E / d;
    return core::ExpandCijkl(core::CubicPacked(c11, c12, (c11 - c12) / 2));
}

} // namespace kelvara::elasticity
