// Texture-weighted diffraction compliance of a reflection: the mean of the grain
// compliance (elasticity/grain_compliance.hpp) over the grains that diffract into the
// measurement direction, each weighted by the ODF, and the choice between that mean
// and the DECs of an untextured sample that the stress factors of a worksheet row use.
#pragma once

#include <string>

#include "core/declare.hpp"
#include "core/direction.hpp"

namespace kelvara::texture {

class FibreODF;

enum class ComplianceStatus {
    Ok,
    ModelNotAvailable, // the model code has no grain compliance in this calculation
    NoIntervals,       // fewer than 1 integration interval
    NoPlaneNormal,     // the reflection has no lattice plane normal in the cell
    NoFiniteMean,      // the grain compliance has a pole on the fibre (NoFiniteMeanMessage)
};

struct ComplianceResult {
    ComplianceStatus status = ComplianceStatus::Ok;
    std::string message; // the text for the window when status is not Ok
    bool ok() const { return status == ComplianceStatus::Ok; }
};

inline constexpr const char* NoIntervalsMessage =
    "The number of integration intervals must be at least 1!";

// "The grain-interaction model <name> has no finite mean where its grain compliance is
// singular for grains that diffract; those rows show n/a."
std::string NoFiniteMeanMessage(Integer code);

// The ODF-weighted mean of the grain compliance over the rotation lambda in [0, 2 pi]
// about the measurement direction (SamplePolAngles) of the grains whose plane normal
// is CrystPolAngles:
//   mean = integral of w(lambda) A(lambda) / I,  I = integral of w,
// w the ODF at the grain (1 when UseODF is false). The integrals follow the fibre's
// crossings of the ODF grid (FibreODF); A is taken at M equally spaced turns, M at
// least 2 IIntervls: exact for the rotated constant tensors (Reuss, Hill, modified
// Voigt, rotated aggregate), M doubled to convergence for the Kroener-type models.
// The weights cancel for a crystal whose A does not depend on the orientation. A zero
// normaliser gives a zero mean. With UseODF, HKLODF receives the ODF at the turns of
// FibreIntegral with N = IIntervls and the integral. Code 0 (Voigt) is the same for
// every orientation and returns at once; AlwaysUpdateEshelby first runs UpdateEshelby.
// Where the integrand has a pole on the fibre (Kroener variant B meets grains for
// which C' - C' : X^-1 : dC - L is singular) the doubling finds no limit: the result
// says NoFiniteMean and every component is NaN, rather than a mean of order 1e16.
// `mean` is the full sample-frame compliance: for non-spherical grains or an
// anisotropic aggregate the Kroener-type means lack the major symmetry A_ijkl = A_klij
// that the packed vector assumes, and the stress factors F_kl = n_i n_j A_ijkl need
// the index pair that meets the measurement direction. For a
// code without a grain compliance or IIntervls < 1 the result says so and every
// component is NaN.
// `fibre`, when given, is the FibreODF of the record's SamplePolAngles and
// CrystPolAngles that the caller has built already (Calc DEC shows its integral as
// I(ODF)); otherwise one is built here.
ComplianceResult AverageGrainCompliance(OrientationsRec& rec, Tensor4& mean, Integer code,
                                        const FibreODF* fibre = nullptr);
// The same packed (PackCijkl, elements 1..21, the upper triangle of the index pairs);
// NaN on failure.
ComplianceResult AverageGrainCompliance(OrientationsRec& rec, FloatVec& v, Integer code);

// The compliance that the stress factors of the sample direction `direction` use:
// SamplePolAngles := (phi, psi), IIntervls := intervals, then
// - without texture (useODF false): SYMMETRY := 0 and CalcIsotropicDEC, which sets s1,
//   s2 and gives the grain compliance in the crystal frame (see there for the state it
//   leaves in the record);
// - with texture: AverageGrainCompliance of the code, for Hill (6) the mean of the
//   Voigt and Reuss averages.
// B := the compliance (textured: the full mean; untextured: the expanded crystal-frame
// vector). On failure B and the record's s1, s2 are NaN.
// `fibre` as for AverageGrainCompliance, for `direction`.
ComplianceResult InitElastConst(OrientationsRec& rec, Tensor4& B, Integer code,
                                const core::Direction& direction, int intervals, bool useODF,
                                const FibreODF* fibre = nullptr);

} // namespace kelvara::texture
