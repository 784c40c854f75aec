// The three fixed surveys of bcc grains behind Kelvara's hidden plasticity buttons:
// their grids, their file names and the text line of one orientation.
#pragma once

#include <functional>
#include <string>

#include "core/declare.hpp"
#include "plasticity/inclusion_grain_stress.hpp"
#include "plasticity/orientation_survey.hpp"
#include "plasticity/slip_systems.hpp"

namespace kelvara::plasticity {

// Files written to the current folder.
inline constexpr const char* SchmidFactorFileName = "SF_BCC111011_biax_ellip_3_1_1.dat";
inline constexpr const char* TaylorFactorFileName = "TaylorBCCsig11_111011.dat";
inline constexpr const char* ElongationFileName = "Grainelong111011.dat";

// Shear step and final elongation of the elongation survey.
inline constexpr Extended ElongationShearStep = 0.001L;
inline constexpr Extended ElongationTarget = 0.05L;

// phi1 0..45, Phi 0..55, phi2 0..45 (1200 points) for the Schmid factors; 0..90 in all
// three angles (6859 points) for the Taylor factors and the elongation.
OrientationGrid SchmidFactorGrid();
OrientationGrid TaylorFactorGrid();
OrientationGrid ElongationGrid();

// The uniaxial load: 1 in component 11 of the sample frame.
Tensor2 UniaxialTension();

// phi1, Phi, phi2 (degrees, width 5, no decimals), then for variant 3 and variant 4 of
// InclusionGrainStress under UniaxialTension the largest Schmid factor (width 6, 3
// decimals) and its system (the first of tied systems), TAB-separated. `elastic` holds
// Lr, L, M and W as CalcInit leaves them.
std::string SchmidFactorLine(const OrientationsRec& elastic, const SlipModel& model,
                             const EulerAnglesRec& degrees);

// phi1, Phi, phi2 (width 5, no decimals), the relaxed rate-sensitive Taylor factor (width
// 9, 7 decimals) and its contraction ratio (width 5, 3 decimals), TAB-separated. Where the
// factor has no solution the two numbers give way to TaylorNotConvergedText or
// TaylorNotAccommodatedText, so that no number is written that is not one.
std::string TaylorFactorLine(const SlipModel& model, const EulerAnglesRec& degrees);
inline constexpr const char* TaylorNotConvergedText = "not converged";
inline constexpr const char* TaylorNotAccommodatedText = "not accommodated";
// False for a line of TaylorFactorLine that gives no factor.
bool HasTaylorFactor(const std::string& line);

// The grain elongated under UniaxialTension in steps of ElongationShearStep until its
// strain e11 reaches ElongationTarget.
struct Elongation {
    Tensor2 g;      // final orientation
    Tensor2 strain; // accumulated strain, sample frame
    int steps = 0;
};
Elongation ElongateGrain(const SlipModel& model, const Tensor2& g);

// The final orientation's Bunge angles (width 5, no decimals) and 1 + e11, 1 + e22,
// 1 + e33 (width 5, 3 decimals), TAB-separated.
std::string ElongationLine(const SlipModel& model, const EulerAnglesRec& degrees);

} // namespace kelvara::plasticity
