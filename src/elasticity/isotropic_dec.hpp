// Diffraction elastic constants s1 and 1/2 s2 of an untextured polycrystal for one
// reflection, from the grain compliance of a grain-interaction model in the crystal
// frame.
#pragma once

#include <optional>
#include <string>

#include "core/declare.hpp"

namespace kelvara::elasticity {

enum class DecStatus {
    Ok,
    ModelNotAvailable, // no grain compliance is defined for the code here
    NoPlaneNormal,     // hkl = (0 0 0) or a cell that is not valid
};

struct DecResult {
    DecStatus status = DecStatus::Ok;
    std::string message; // the text for the window when status is not Ok
    bool ok() const { return status == DecStatus::Ok; }
};

// s1 = 1/2 sum n_i n_j (d_kl - n_k n_l) A_ijkl and 1/2 s2 = 1/2 sum n_i n_j
// (3 n_k n_l - d_kl) A_ijkl: the strain along the unit vector n averaged over all
// rotations of the grain about n, under a hydrostatic and a uniaxial stress. For an
// isotropic A they are -nu/E and (1 + nu)/E.
void DecFromCompliance(const Tensor4& A, const Tensor1& n, Extended& s1, Extended& s2);

// The grain compliance A (crystal frame, 1/GPa) of the model code for the record's
// Lr, Mr, L, M and W, with dC = Lr - L and X = dC + L : W:
//   0 Voigt           (IsotropicAverage(Lr))^-1
//   2 Reuss           Mr
//   3 Kroener         M - X^-1 : dC : M                   (Kroener 1958)
//   4 inverse Kroener (Lr - Lr : X^-1 : dC)^-1
//   6 Hill            ((IsotropicAverage(Lr))^-1 + Mr) / 2
// Empty for every other code: model 1 needs the orientation average, 7, 8 and 9 are
// defined only for textured samples, 5, 10, 11 and 12 (Vook-Witt) have none.
std::optional<Tensor4> IsotropicGrainCompliance(const OrientationsRec& rec, Integer code);

// The DECs of reflection rec.hkl for the model code: AxisLength := (1, 1, 1),
// SamplePolAngles := (0, 0) (the Eshelby tensors in the record are used as they are),
// CrystPolAngles := the plane normal of hkl in rec.Cryst, then rec.s1, rec.s2 := the
// DECs of the grain compliance A along that normal and v := packed A. Code 1 (MVoigt)
// takes A := the inverse of the mean of Lr over the rotations about the normal (the
// Voigt assumption for the grains that diffract, FibreMeanGrainCompliance), in the
// frame whose Z axis is the normal, and s1 := F11, 1/2 s2 := F33 - F11 of its stress
// factors along Z. For a code
// without a grain compliance, or a reflection without a plane normal, the result says
// so, rec.s1, rec.s2 and v[1..21] are set to NaN (never mistaken for a result) and the
// rest of the record is untouched.
DecResult CalcIsotropicDEC(OrientationsRec& rec, FloatVec& v, Integer code);

} // namespace kelvara::elasticity
