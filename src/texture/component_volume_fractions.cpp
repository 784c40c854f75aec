/*
 * Measures how much of a texture lies near named orientations, in per cent. Each component's
 * rotation is built from its Bunge angles in degrees. For a grain list, each grain's weight is
 * counted when its cubic misorientation to the component is within the spread. For an ODF, the ODF
 * is integrated over balls about the 24 symmetry equivalents of each component, and the sum is
 * divided by the ODF's mean over orientation space. The ball integrals run in parallel into fixed
 * slots, and ComponentFractionsText formats either kind of result.
 */
#include "texture/component_volume_fractions.hpp"

#include <algorithm>
#include <cmath>

#include "core/angle_functions.hpp"
#include "core/number_format.hpp"
#include "core/parallel_loop.hpp"
#include "core/quadrature.hpp"
#include "core/tensor_ops.hpp"
#include "crystallography/axis_angle.hpp"
#include "crystallography/euler_angles.hpp"
#include "crystallography/symmetry_operators.hpp"
#include "texture/odf_store.hpp"
#include "texture/orientation_average.hpp"

namespace kelvara::texture {

namespace {

constexpr int AzimuthSteps = 32;
constexpr int VolumeIntervals = 36; // 5 degrees

Tensor2 ComponentMatrix(const NamedComponent& c) {
    return crystallography::EulerMatrix(core::DegToRad(c.phi1), core::DegToRad(c.PHI),
                                        core::DegToRad(c.phi2));
}

// The integral of the ODF over the ball of radius `spread` about g with the invariant
// probability measure: angle density (1 - cos w) / pi, axis uniform on the sphere.
Extended BallIntegral(const OrientationsRec& record, const Tensor2& g, Extended spread) {
    // For one rotation angle w, the ODF is averaged over axes: 16 Gauss nodes in z, the cosine of
    // the polar angle, times 32 azimuths, which makes 512 ODF lookups. Each lookup is at g turned
    // by the axis-angle rotation multiplied on the left.
    const auto overAxes = [&](Extended w) {
        Extended sum = 0;
        for (const core::GaussNode& polar : core::GaussLegendre16Nodes) {
            const Extended z = polar.x, r = std::sqrt(1 - z * z);
            for (int k = 0; k < AzimuthSteps; ++k) {
                const Extended a = 2 * core::Pi * k / AzimuthSteps;
                const Tensor2 turned = core::MatMul3(
                    crystallography::AxisAngleMatrix({{r * std::cos(a), r * std::sin(a), z}}, w),
                    g);
                const EulerAnglesRec e = crystallography::EulerFromMatrix(turned);
                sum += polar.w * ODFValue(record, e.phi1, e.phi, e.phi2);
            }
        }
        // The mean over the sphere: weights add up to 2 over [-1, 1], times the steps.
        return (1 - std::cos(w)) / core::Pi * sum / (2 * AzimuthSteps);
    };
    // The outer 16-point rule over w in [0, spread] brings one ball to 16 x 512 = 8192 ODF
    // evaluations.
    return core::GaussLegendre16(overAxes, 0, spread);
}

} // namespace

std::vector<NamedComponent> RollingComponents() {
    return {{"Copper", 90, 35, 45},
            {"Brass", 35, 45, 0},
            {"S", 59, 37, 63},
            {"Goss", 0, 45, 0},
            {"Cube", 0, 0, 0}};
}

Extended CubicMisorientation(const Tensor2& a, const Tensor2& b) {
    const Tensor2 ab = core::MatMul3(a, core::Transpose3(b));
    // The trace of a rotation by angle w is 1 + 2 cos w, so the largest trace over the operators
    // gives the least angle. -1 is the smallest trace a rotation can have. For equal a and b the
    // identity operator gives a trace of 3, (3 - 1) / 2 = 1, and an angle of 0.
    Extended largest = -1;
    for (const Tensor2& c : crystallography::CubicOps) {
        Extended trace = 0;
        for (int i = 1; i <= 3; ++i)
            for (int j = 1; j <= 3; ++j)
                trace += c(i, j) * ab(j, i);
        largest = std::max(largest, trace);
    }
    // The clamp keeps rounding just past plus or minus 1 from leaving the arccosine's domain.
    return core::ArcCosine(std::clamp((largest - 1) / 2, Extended(-1), Extended(1)));
}

std::vector<Extended> GrainComponentFractions(const GrainOrientations& grains,
                                              const std::vector<NamedComponent>& components,
                                              Extended spread) {
    std::vector<Extended> percent(components.size(), 0);
    Extended total = 0;
    // Every grain adds to the total, and a grain within the spread of several components counts
    // toward each of them.
    for (std::size_t j = 0; j < grains.weight.size(); ++j) {
        total += grains.weight[j];
        const Tensor2 g =
            crystallography::EulerMatrix(grains.phi1[j], grains.phi[j], grains.phi2[j]);
        for (std::size_t c = 0; c < components.size(); ++c)
            if (CubicMisorientation(g, ComponentMatrix(components[c])) <= spread)
                percent[c] += grains.weight[j];
    }
    for (Extended& p : percent)
        p = total != 0 ? 100 * p / total : 0;
    return percent;
}

std::vector<Extended> OdfComponentFractions(const OrientationsRec& record,
                                            const std::vector<NamedComponent>& components,
                                            Extended spread) {
    // The mean of the ODF over orientation space (volume 8 pi^2 with the sin PHI element).
    const Extended mean = ODFVolume(record, VolumeIntervals) / (8 * core::Pi * core::Pi);
    // The negated test also catches a NaN mean, not only zero or a negative mean.
    if (!(mean > 0)) return {};
    // The balls about all 24 equivalents: a stored ODF need not carry the crystal
    // symmetry to the last digit, least of all near PHI = 0, where the grid holds many
    // points of one orientation.
    // The balls on several threads, added in their order.
    constexpr std::size_t Ops = crystallography::CubicOps.size();
    // Slot i holds component i / Ops under operator i % Ops: with 24 operators, slot 50 is
    // component 2 under operator 2.
    std::vector<Extended> ball(components.size() * Ops);
    core::ParallelLoop(ball.size(),
                       [&](std::size_t i) {
                           ball[i] =
                               BallIntegral(record,
                                            core::MatMul3(crystallography::CubicOps[i % Ops],
                                                          ComponentMatrix(components[i / Ops])),
                                            spread);
                       },
                       {});
    std::vector<Extended> percent;
    for (std::size_t c = 0; c < components.size(); ++c) {
        // The sums run in a fixed order over the finished slots, so the rounding does not depend
        // on how the threads shared the work.
        Extended sum = 0;
        for (std::size_t k = 0; k < Ops; ++k)
            sum += ball[c * Ops + k];
        // The balls use a probability measure, so dividing by the ODF's mean removes its scale: an
        // ODF twice as large doubles both the ball integrals and the mean.
        percent.push_back(100 * sum / mean);
    }
    return percent;
}

std::string ComponentFractionsText(const std::vector<NamedComponent>& components,
                                   const std::vector<Extended>& percent, Extended spreadDegrees,
                                   const std::string& source) {
    std::string text = "# volume fraction (%) within " + core::FormatWidth(spreadDegrees, 0, 1) +
                       " degrees of each component, cubic crystal symmetry, " + source + "\n";
    // The loop stops at the shorter list, so an empty result from a zero ODF gives only the header
    // line.
    for (std::size_t c = 0; c < components.size() && c < percent.size(); ++c)
        text += components[c].name + '\t' + core::FormatWidth(components[c].phi1, 7, 1) + '\t' +
                core::FormatWidth(components[c].PHI, 7, 1) + '\t' +
                core::FormatWidth(components[c].phi2, 7, 1) + '\t' +
                core::FormatWidth(percent[c], 9, 3) + '\n';
    return text;
}

} // namespace kelvara::texture
