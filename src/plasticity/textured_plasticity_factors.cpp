/*
 * Computes a plasticity factor for each grain under tension along a loading frame, then the
 * weighted mean and histogram of that factor over a grain set. A caller builds the frame with
 * LoadingFrame or SheetLoadingFrame and a WeightedGrainSet from the ODF nodes or the grain list.
 * It then calls TexturedFactor, which runs OrientationFactor for every grain in parallel and then
 * sums the results serially in the set's order. DistributionText turns the result into text.
 */
#include "plasticity/textured_plasticity_factors.hpp"

#include <algorithm>
#include <cmath>

#include "core/number_format.hpp"
#include "core/tensor_ops.hpp"
#include "crystallography/euler_angles.hpp"
#include "plasticity/relaxed_taylor_factor.hpp"
#include "texture/weighted_orientations.hpp"

namespace kelvara::plasticity {

namespace {

// Right-handed cross product a x b with 1-based components.
Tensor1 Cross(const Tensor1& a, const Tensor1& b) {
    return {{a(2) * b(3) - a(3) * b(2), a(3) * b(1) - a(1) * b(3), a(1) * b(2) - a(2) * b(1)}};
}

} // namespace

std::string PlasticityFactorName(PlasticityFactor factor) {
    switch (factor) {
    case PlasticityFactor::FullConstraintsTaylor:
        return "full-constraints Taylor factor (axisymmetric flow, rate-independent)";
    case PlasticityFactor::RelaxedTaylor:
        return "relaxed Taylor factor (least over the contraction ratio, rate-independent)";
    default:
        return "largest Schmid factor";
    }
}

Tensor2 LoadingFrame(const Tensor1& direction) {
    Tensor1 a = direction;
    core::Normalize3(a);
    const Tensor1 nd{{0, 0, 1}};
    Tensor1 p = Cross(nd, a);
    // When a is parallel to ND, ND x a has no length and cannot be normalized, so RD is taken
    // instead; a squared length below 1e-24, a length below 1e-12, counts as parallel.
    if (p(1) * p(1) + p(2) * p(2) + p(3) * p(3) < 1e-24L) p = {{1, 0, 0}};
    core::Normalize3(p);
    // a and p are orthogonal unit vectors, so q needs no normalizing and a, p, q are orthonormal
    // and right-handed.
    const Tensor1 q = Cross(a, p);
    Tensor2 frame;
    for (int i = 1; i <= 3; ++i) {
        frame(i, 1) = a(i);
        frame(i, 2) = p(i);
        frame(i, 3) = q(i);
    }
    return frame;
}

Tensor2 SheetLoadingFrame(Extended angle) {
    return LoadingFrame({{std::cos(angle), std::sin(angle), 0}});
}

bool OdfGrainSet(const OrientationsRec& record, int n, WeightedGrainSet& set,
                 const core::ProgressReport& progress) {
    texture::OrientationNodes nodes;
    if (!texture::MakeOrientationNodes(record, n, nodes, progress)) return false;
    set = {};
    for (std::size_t i = 0; i < nodes.Size(); ++i) {
        const Extended w = nodes.Weight(i);
        // A zero-weight node adds nothing to the mean or the histogram, so it is dropped before
        // any factor is computed for it.
        if (w == 0) continue;
        // The set holds g, so the node's rotation is stored transposed.
        set.g.push_back(core::Transpose3(nodes.Rotation(i)));
        set.weight.push_back(w);
    }
    return true;
}

WeightedGrainSet GrainListSet(const OrientationsRec& record) {
    const GrainOrientations& grains = record.GOrient;
    WeightedGrainSet set;
    // The grain count is taken from the weights, so phi1, phi and phi2 must hold at least as many
    // entries.
    for (std::size_t j = 0; j < grains.weight.size(); ++j) {
        set.g.push_back(
            crystallography::EulerMatrix(grains.phi1[j], grains.phi[j], grains.phi2[j]));
        set.weight.push_back(grains.weight[j]);
    }
    return set;
}

bool OrientationFactor(const SlipModel& model, PlasticityFactor factor, const Tensor2& frame,
                       const Tensor2& g, Extended& value) {
    // The loading frame's axes in crystal components: elongation along its first axis.
    const Tensor2 loaded = core::MatMul3(g, frame);
    // For the tension a a, sigma : P_s equals (a.b_s)(a.n_s), so the largest resolved shear is the
    // largest Schmid factor; this branch never reports failure.
    if (factor == PlasticityFactor::LargestSchmid) {
        Tensor2 tension; // a a in the crystal frame
        for (int i = 1; i <= 3; ++i)
            for (int j = 1; j <= 3; ++j)
                tension(i, j) = loaded(i, 1) * loaded(j, 1);
        value = LargestResolvedShear(ResolvedShearStresses(model, model.SystemCount, tension),
                                     model.SystemCount)
                    .magnitude;
        return true;
    }
    // The factors of a grain set need not carry the last digits of the exact factor.
    const TaylorFactorResult r =
        factor == PlasticityFactor::FullConstraintsTaylor
            ? TaylorFactor(model, loaded, 0.5L, TaylorLaw::RateIndependent, SolvePrecision::Double)
            : RelaxedTaylorFactor(model, loaded, TaylorLaw::RateIndependent,
                                  SolvePrecision::Double);
    // value is written even when the solve fails; the returned false tells the caller to leave it
    // out.
    value = r.factor;
    return r.status == TaylorStatus::Solved;
}

FactorDistribution TexturedFactor(const SlipModel& model, PlasticityFactor factor,
                                  const Tensor2& frame, const WeightedGrainSet& set, int bins,
                                  const core::ProgressReport& progress,
                                  const core::LoopOptions& options) {
    const std::size_t count = set.g.size();
    std::vector<Extended> value(count, 0);
    // The flags are chars rather than vector<bool>, whose packed bits would make concurrent writes
    // to different elements race; each iteration writes only its own element.
    std::vector<char> solved(count, 0);
    FactorDistribution d;
    const core::LoopOutcome loop = core::ParallelLoop(
        count,
        [&](std::size_t i) {
            solved[i] =
                set.weight[i] != 0 && OrientationFactor(model, factor, frame, set.g[i], value[i]);
        },
        progress, options);
    // A stopped loop leaves complete false and every sum at zero.
    if (!loop.complete) return d;
    Extended lowest = 0, highest = 0, sum = 0;
    bool any = false;
    for (std::size_t i = 0; i < count; ++i) {
        if (!solved[i]) {
            // Only orientations with nonzero weight count as unsolved, since zero weights were
            // never computed.
            d.unsolved += set.weight[i] != 0;
            continue;
        }
        lowest = any ? std::min(lowest, value[i]) : value[i];
        highest = any ? std::max(highest, value[i]) : value[i];
        any = true;
        d.totalWeight += set.weight[i];
        sum += set.weight[i] * value[i];
    }
    // Without a positive total weight there is no mean, and complete stays false.
    if (!any || !(d.totalWeight > 0)) return d;
    d.complete = true;
    d.mean = sum / d.totalWeight;
    // When every factor is equal the width would be zero, so one bin takes all the weight.
    const int binCount = highest > lowest ? std::max(1, bins) : 1;
    d.binLower = lowest;
    d.binWidth = highest > lowest ? (highest - lowest) / binCount : 0;
    d.binFraction.assign(binCount, 0);
    for (std::size_t i = 0; i < count; ++i) {
        if (!solved[i]) continue;
        // The index is clamped because the largest factor falls one past the last bin. For
        // example, lowest 2, highest 3 and 4 bins give a width of 0.25. A factor of 2.6 goes to
        // bin int(0.6 / 0.25) = 2. The factor 3 would give bin 4 and goes to bin 3.
        const int b = d.binWidth > 0 ? std::min(binCount - 1,
                                                static_cast<int>((value[i] - lowest) / d.binWidth))
                                     : 0;
        // Fractions are of the solved weight, so they sum to 1 up to rounding.
        d.binFraction[b] += set.weight[i] / d.totalWeight;
    }
    return d;
}

std::string DistributionText(const FactorDistribution& d, PlasticityFactor factor,
                             const std::string& source) {
    // {111}<110> slip has the same Schmid tensors (b and n exchanged), so the same factors.
    std::string text = "# " + PlasticityFactorName(factor) + " of " + source +
                       ", {110}<111> or {111}<110> slip; mean " + core::FormatWidth(d.mean, 0, 5) +
                       "\n";
    // An incomplete distribution has no bins, so only the header line, with mean 0, is written.
    for (std::size_t b = 0; b < d.binFraction.size(); ++b)
        text += core::FormatWidth(d.binLower + b * d.binWidth, 10, 5) + '\t' +
                core::FormatWidth(d.binLower + (b + 1) * d.binWidth, 10, 5) + '\t' +
                core::FormatWidth(100 * d.binFraction[b], 9, 4) + '\n';
    return text;
}

} // namespace kelvara::plasticity
