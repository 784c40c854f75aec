/*
 * Averages the single-crystal stiffness or compliance over weighted grains. WeightedGrainMean
 * rotates the tensor into each grain's sample frame, adds it scaled by the grain's weight and
 * divides by the total weight. The Voigt average then symmetrizes the mean stiffness, and the
 * Reuss average inverts the mean compliance into a stiffness.
 */
#include "texture/grain_averages.hpp"

#include "core/tensor_invert.hpp"
#include "core/tensor_ops.hpp"
#include "crystallography/euler_angles.hpp"
#include "elasticity/symmetry_classes.hpp"

namespace kelvara::texture {

namespace {

// sum_j w_j RotateTensor4(t, G_j) / sum_j w_j over the grains; false when the weights
// do not add up to more than 0.
bool WeightedGrainMean(const Tensor4& t, const GrainOrientations& grains, Tensor4& mean) {
    const std::size_t count = grains.weight.size();
    Tensor4 sum;
    Extended totalWeight = 0;
    for (std::size_t j = 0; j < count; ++j) {
        const Extended w = grains.weight[j];
        // Zero-weight grains skip the rotation; negative weights are still added.
        if (w == 0) continue;
        const Tensor4 rotated = core::RotateTensor4(
            t, crystallography::InverseEulerMatrix(grains.phi1[j], grains.phi[j], grains.phi2[j]));
        for (std::size_t c = 0; c < sum.v.size(); ++c)
            sum.v[c] += w * rotated.v[c];
        totalWeight += w;
    }
    // The negated test also fails on a NaN total; mean is written only on success, so callers keep
    // their result.
    if (!(totalWeight > 0)) return false;
    for (Extended& c : sum.v)
        c /= totalWeight;
    mean = sum;
    return true;
}

} // namespace

bool GrainsVoigtAverage(Tensor4& result, const OrientationsRec& record) {
    Tensor4 mean;
    if (!WeightedGrainMean(record.Lr, record.GOrient, mean)) return false;
    elasticity::SymmetrizeTensor(mean, record.SYMMETRY);
    result = mean;
    return true;
}

bool GrainsReussAverage(Tensor4& result, const OrientationsRec& record) {
    Tensor4 mean;
    if (!WeightedGrainMean(record.Mr, record.GOrient, mean)) return false;
    core::InvertOrPseudoInvert(mean, record.SYMMETRY);
    result = mean;
    return true;
}

} // namespace kelvara::texture
