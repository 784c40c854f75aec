/*
 * Computes the predicted stress factor F11 of each measurement, and its derivatives with respect
 * to the 42 elastic constants, for the Levenberg-Marquardt engine. Evaluate symmetrizes a copy of
 * the parameters and loads it into the shared record through SetConstants. F11 then reads the
 * record. Each derivative moves one fitted constant, ties its symmetry companions, reloads and
 * re-evaluates. Evaluate reloads the unmoved constants last, so the record and the cached matrix
 * stiffness lastL_ end at p. The costly Eshelby update runs only when the matrix stiffness
 * changes.
 */
#include "stress/sc_fit_model.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/tensor_invert.hpp"
#include "core/tensor_ops.hpp"
#include "core/tensor_pack.hpp"
#include "elasticity/eshelby.hpp"
#include "elasticity/grain_compliance.hpp"
#include "elasticity/isotropic_dec.hpp"
#include "elasticity/symmetry_classes.hpp"
#include "elasticity/symmetry_ties.hpp"
#include "texture/average_grain_compliance.hpp"

namespace kelvara::stress {

namespace {

constexpr Extended NaN = std::numeric_limits<Extended>::quiet_NaN();

FloatVec Block(const FloatVec& p, int offset) {
    FloatVec v;
    for (int n = 1; n <= 21; ++n)
        v[n] = p[offset + n];
    return v;
}

// The size of the constants of a block: the scale of the absolute derivative step of
// a constant at 0.
Extended BlockScale(const FloatVec& p, int offset) {
    Extended scale = 0;
    // The largest absolute constant of the block: with 250 as the largest and h = 0.001, a
    // constant at 0 is stepped by 0.25.
    for (int n = 1; n <= 21; ++n)
        scale = std::max(scale, std::fabs(p[offset + n]));
    return scale;
}

} // namespace

ParameterBlock BlockOf(int p, const OrientationsRec& rec) {
    // Parameter 5 gives {0, 5, Cryst.SYS}; parameter 30 gives {21, 9, SYMMETRY}.
    if (p <= MatrixParameterOffset) return {0, p, rec.Cryst.SYS};
    return {MatrixParameterOffset, p - MatrixParameterOffset, rec.SYMMETRY};
}

void SymmetrizeParameters(FloatVec& p, const OrientationsRec& rec) {
    for (int n = 1; n <= 21; ++n) {
        // The pointer is shifted so that index n of each call is constant n of that block.
        elasticity::SymmetrizeCijkl(&p[0], n, rec.Cryst.SYS);
        elasticity::SymmetrizeCijkl(&p[MatrixParameterOffset], n, rec.SYMMETRY);
    }
}

SCFitModel::SCFitModel(OrientationsRec& rec, Integer code, bool textured)
    : rec_(rec), code_(code), textured_(textured) {
    rec_.InvSym = core::inversion::Triclinic;
}

void SCFitModel::SetConstants(const FloatVec& p) {
    rec_.Lr = core::ExpandCijkl(Block(p, 0));
    const Tensor4 L = core::ExpandCijkl(Block(p, MatrixParameterOffset));
    // The Eshelby update already brings Mr to the new Lr, so the early return skips the inversion
    // below.
    if (!haveMatrix_ || !(L == lastL_) || rec_.AlwaysUpdateEshelby) {
        rec_.L = L;
        lastL_ = L;
        haveMatrix_ = true;
        // S, W, P, Q of the grain shape in L, M = L^-1 and Mr = Lr^-1.
        elasticity::UpdateEshelby(rec_);
        return;
    }
    // With the matrix stiffness unchanged, the Eshelby tensors from the last update stay, and only
    // Mr follows the new Lr.
    rec_.Mr = rec_.Lr;
    core::InvertOrPseudoInvert(rec_.Mr, rec_.Cryst.SYS);
}

Extended SCFitModel::F11(int i, const FitRecord& fit) {
    const core::Direction direction{.phi = core::Radians(fit.phi[i]),
                                    .psi = core::Radians(fit.psi[i])};
    // The record must carry the measurement's reflection and crystal angles before either DEC
    // route runs.
    rec_.hkl = fit.hkl[i];
    rec_.CrystPolAngles = {fit.crystphi[i], fit.crystpsi[i]};
    if (!textured_) {
        // The untextured DECs of the reflection; F11 of s1 d_ij + 1/2 s2 n_i n_j.
        FloatVec v;
        // A NaN here reaches chi-square, and MrqStep never accepts a NaN chi-square.
        if (!elasticity::CalcIsotropicDEC(rec_, v, code_).ok()) return NaN;
        return elasticity::UntexturedStressFactors(rec_.s1, rec_.s2, direction)(1, 1);
    }
    Tensor4 B;
    const texture::ComplianceResult r =
        texture::InitElastConst(rec_, B, code_, direction, rec_.IIntervls, true);
    if (!r.ok()) return NaN;
    return core::StressFactors(B, direction)(1, 1);
}

Extended SCFitModel::Evaluate(int i, const FloatVec& p, const FitRecord& fit, FloatVec& dyda) {
    // p itself is left as given; only the symmetrized copy drives the model.
    FloatVec q = p;
    SymmetrizeParameters(q, rec_);
    SetConstants(q);
    const Extended y = F11(i, fit);
    for (int j = 1; j <= fit.mfit; ++j) {
        const int k = fit.ia[j];
        const ParameterBlock b = BlockOf(k, rec_);
        // Each derivative starts from q, so exactly one constant and its tied companions differ
        // from the base point.
        FloatVec moved = q;
        const Extended step = DerivativeStep(q[k], fit.h, BlockScale(q, b.offset));
        moved[k] = q[k] + step;
        elasticity::TieToComponent(&moved[b.offset], b.constant, b.cls);
        SetConstants(moved);
        // A derived constant (overwritten by its tie) gets derivative 0.
        dyda[k] = (F11(i, fit) - y) / step;
    }
    // The last perturbation left the record at moved; this restores it to q.
    SetConstants(q);
    return y;
}

void SCFitModel::Constrain(FloatVec& p, const FitRecord& fit) {
    for (int j = 1; j <= fit.mfit; ++j) {
        const ParameterBlock b = BlockOf(fit.ia[j], rec_);
        elasticity::TieToComponent(&p[b.offset], b.constant, b.cls);
    }
}

void SCFitModel::Rebuild(const FloatVec& a, const FitRecord&) {
    SetConstants(a);
}

} // namespace kelvara::stress
