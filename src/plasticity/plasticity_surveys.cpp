/*
 * Builds the tab-separated text lines of three orientation surveys: the largest Schmid factor
 * under two inclusion-stress variants, the relaxed Taylor factor with its contraction ratio, and
 * the orientation and stretches of a grain after elongation. Each line takes Bunge angles in
 * degrees, converts them to radians to build the orientation matrix, and begins with the angles
 * written by AnglesText. HasTaylorFactor recognises, by their endings, the lines that
 * TaylorFactorLine writes without a factor. ElongateGrain feeds each step's orientation into the
 * next step and sums the strain increments.
 */
#include "plasticity/plasticity_surveys.hpp"

#include "core/angle_functions.hpp"
#include "core/number_format.hpp"
#include "crystallography/euler_angles.hpp"
#include "plasticity/elongation_step.hpp"
#include "plasticity/relaxed_taylor_factor.hpp"

namespace kelvara::plasticity {

namespace {

// A grain that somehow gains no elongation stops here rather than loop forever; under
// tension every step adds at least 0.001 * 0.27 (the least largest Schmid factor).
constexpr int ElongationStepLimit = 100000;

EulerAnglesRec Radians(const EulerAnglesRec& degrees) {
    return {core::DegToRad(degrees.phi1), core::DegToRad(degrees.phi),
            core::DegToRad(degrees.phi2)};
}

Tensor2 OrientationMatrix(const EulerAnglesRec& degrees) {
    return crystallography::EulerMatrix(Radians(degrees));
}

std::string AnglesText(const EulerAnglesRec& degrees) {
    return core::FormatWidth(degrees.phi1, 5, 0) + '\t' + core::FormatWidth(degrees.phi, 5, 0) +
           '\t' + core::FormatWidth(degrees.phi2, 5, 0);
}

std::string LargestSchmidFactorText(const OrientationsRec& elastic, const SlipModel& model,
                                    InclusionVariant variant, const EulerAnglesRec& degrees) {
    // The grain stress comes in the sample frame and is rotated into the crystal frame as R T R^T
    // with the Euler matrix. Because the load has unit magnitude, each resolved shear equals that
    // system's Schmid factor.
    const EulerAnglesRec angles = Radians(degrees);
    const Tensor2 grainStress = InclusionGrainStress(variant, UniaxialTension(), elastic, angles);
    const Tensor2 crystalStress = RotateTensor2(crystallography::EulerMatrix(angles), grainStress);
    const LargestShear largest = LargestResolvedShear(
        ResolvedShearStresses(model, model.SystemCount, crystalStress), model.SystemCount);
    return core::FormatWidth(largest.magnitude, 6, 3) + '\t' + std::to_string(largest.system);
}

} // namespace

// The counts agree with the header's ranges at a 5-degree step: 10 points span 0 to 45, 12 points
// span 0 to 55, and 19 points span 0 to 90.
OrientationGrid SchmidFactorGrid() {
    return {10, 12, 10, 5};
}
OrientationGrid TaylorFactorGrid() {
    return {19, 19, 19, 5};
}
OrientationGrid ElongationGrid() {
    return {19, 19, 19, 5};
}

Tensor2 UniaxialTension() {
    Tensor2 s;
    s(1, 1) = 1;
    return s;
}

std::string SchmidFactorLine(const OrientationsRec& elastic, const SlipModel& model,
                             const EulerAnglesRec& degrees) {
    return AnglesText(degrees) + '\t' +
           LargestSchmidFactorText(elastic, model, InclusionVariant::StrainConcentration, degrees) +
           '\t' +
           LargestSchmidFactorText(elastic, model, InclusionVariant::InverseConcentration, degrees);
}

std::string TaylorFactorLine(const SlipModel& model, const EulerAnglesRec& degrees) {
    const TaylorFactorResult r = RelaxedTaylorFactor(model, OrientationMatrix(degrees));
    // The default branch covers NotConverged and any other unsolved status, so no factor is
    // printed unless the status is Solved.
    switch (r.status) {
    case TaylorStatus::Solved:
        return AnglesText(degrees) + '\t' + core::FormatWidth(r.factor, 9, 7) + '\t' +
               core::FormatWidth(r.contraction, 5, 3);
    case TaylorStatus::NotAccommodated:
        return AnglesText(degrees) + '\t' + TaylorNotAccommodatedText;
    default:
        return AnglesText(degrees) + '\t' + TaylorNotConvergedText;
    }
}

// A solved line ends with the contraction ratio, which is a number, so it can never match either
// text.
bool HasTaylorFactor(const std::string& line) {
    return !line.ends_with(TaylorNotConvergedText) && !line.ends_with(TaylorNotAccommodatedText);
}

Elongation ElongateGrain(const SlipModel& model, const Tensor2& g) {
    Elongation e{g, {}, 0};
    // The loop stops after the step that crosses the target, so e11 can end slightly above 0.05.
    // At the smallest gain per step, 0.05 / (0.001 * 0.27) comes to about 185 steps, far below the
    // step limit.
    while (e.strain(1, 1) < ElongationTarget && e.steps < ElongationStepLimit) {
        // The increment is computed from the current orientation, so the grain's rotation during
        // one step changes the slip in the next.
        const ElongationIncrement inc =
            ElongationStep(UniaxialTension(), model, e.g, ElongationShearStep);
        e.g = inc.g;
        for (int k = 0; k < 9; ++k)
            e.strain.v[k] += inc.strain.v[k];
        ++e.steps;
    }
    return e;
}

std::string ElongationLine(const SlipModel& model, const EulerAnglesRec& degrees) {
    const Elongation e = ElongateGrain(model, OrientationMatrix(degrees));
    // EulerFromMatrix returns radians, which are converted back to degrees for output.
    const EulerAnglesRec final = crystallography::EulerFromMatrix(e.g);
    const EulerAnglesRec finalDegrees{core::RadToDeg(final.phi1), core::RadToDeg(final.phi),
                                      core::RadToDeg(final.phi2)};
    // Strains become stretch ratios: for example, e11 = 0.05 is written as 1.050.
    return AnglesText(finalDegrees) + '\t' + core::FormatWidth(1 + e.strain(1, 1), 5, 3) + '\t' +
           core::FormatWidth(1 + e.strain(2, 2), 5, 3) + '\t' +
           core::FormatWidth(1 + e.strain(3, 3), 5, 3);
}

} // namespace kelvara::plasticity
