// The model of the fit of single-crystal elastic constants to measured stress factors:
// measurement i is the stress factor F11 (1/GPa) of reflection hkl_i along the sample
// direction (phi_i, psi_i) that a grain-interaction model predicts from the current
// constants. The 42 parameters are the single-crystal stiffness (1..21, packed order,
// GPa, crystal frame, class Cryst.SYS) and the stiffness of the surrounding matrix
// (22..42, the aggregate in which the grains sit, sample frame, class SYMMETRY), which
// the Eshelby-based models use. The record is the window's working record; the model
// writes Lr, Mr, L, M and the Eshelby tensors into it at every evaluation.
#pragma once

#include "core/declare.hpp"
#include "stress/mrq_fit.hpp"

namespace kelvara::stress {

inline constexpr int SCFitParameters = 42;
inline constexpr int MatrixParameterOffset = 21; // parameter 21 + n is matrix constant n

// Parameter p (1..42) -> (offset, constant number 1..21, symmetry class).
struct ParameterBlock {
    int offset = 0;
    int constant = 0;
    int cls = 0;
};
ParameterBlock BlockOf(int p, const OrientationsRec& rec);

class SCFitModel : public FitModel {
public:
    // code: the grain-interaction model (a code with a grain compliance); textured:
    // the texture-weighted mean over the ODF of the record (the fibre of grains that
    // diffract, IIntervls Simpson intervals) instead of the untextured DECs. Sets
    // InvSym := 10 (the general inversion in the model formulas).
    SCFitModel(OrientationsRec& rec, Integer code, bool textured);

    // F11 at p; the derivatives by forward differences with the relative step fit.h
    // (DerivativeStep: absolute for a constant at 0), each changed constant tied to its
    // symmetry companions (TieToComponent). The record is left at p.
    Extended Evaluate(int i, const FloatVec& p, const FitRecord& fit, FloatVec& dyda) override;
    // Ties the companions of every fitted constant to it, in fit order.
    void Constrain(FloatVec& p, const FitRecord& fit) override;
    // Lr, Mr, L, M and the Eshelby tensors of the record from a.
    void Rebuild(const FloatVec& a, const FitRecord& fit) override;

    // The stress factor F11 of measurement i for the constants now in the record; NaN
    // when the model gives none.
    Extended F11(int i, const FitRecord& fit);
    // Writes the constants p (1..42) into the record: Lr and its inverse Mr; L and M =
    // L^-1 (method SYMMETRY) with the Eshelby tensors when L changed since the last
    // call (always when AlwaysUpdateEshelby is on).
    void SetConstants(const FloatVec& p);

private:
    OrientationsRec& rec_;
    Integer code_;
    bool textured_;
    bool haveMatrix_ = false;
    Tensor4 lastL_;
};

// Every constant of both blocks made consistent with its class by the averaging rule
// (SymmetrizeCijkl, n = 1..21), as the fit starts.
void SymmetrizeParameters(FloatVec& p, const OrientationsRec& rec);

} // namespace kelvara::stress
