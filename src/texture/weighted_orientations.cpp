/*
 * Builds weighted orientation sets and averages the self-consistent residual over them.
 * MakeOrientationNodes fills the Simpson grid with ODF values and the grid's volume.
 * ODFWeightedOrientations or GrainWeightedOrientations turn a grid or a grain list into weights
 * plus the rotated Lr of each item, skipping the rotation for zero weights. AverageResidual reuses
 * those rotated stiffnesses for every trial aggregate. It splits the items into set.chunk-sized
 * blocks through ChunkedSum; each block is summed into its own vector, and SumInOrder combines
 * them.
 */
#include "texture/weighted_orientations.hpp"

#include <cmath>
#include <numbers>

#include "core/tensor_invert.hpp"
#include "core/tensor_ops.hpp"
#include "core/tensor_pack.hpp"
#include "crystallography/euler_angles.hpp"
#include "elasticity/symmetry_classes.hpp"
#include "texture/odf_store.hpp"

namespace kelvara::texture {

namespace {

constexpr Extended Pi = std::numbers::pi_v<Extended>;
// Fixed grains per partial sum, so the block boundaries, and with them the rounding, do not depend
// on the threads.
constexpr std::size_t GrainChunk = 256;

// The chunks of `count` items, each summed into its own vector by `add`, then added
// in chunk order.
template <class AddChunk>
bool ChunkedSum(std::size_t count, std::size_t chunk, FloatVec& sum, const AddChunk& add,
                const core::ProgressReport& progress) {
    // Ceiling division: count 1000 with chunk 256 gives 4 chunks, the last covering items
    // 768..999. Count 0 gives no chunks.
    const std::size_t chunks = (count + chunk - 1) / chunk;
    // Each chunk writes only its own vector, so the threads share no accumulator.
    std::vector<FloatVec> partial(chunks);
    const core::LoopOutcome outcome = core::ParallelLoop(
        chunks,
        [&](std::size_t k) { add(k * chunk, std::min(count, (k + 1) * chunk), partial[k]); },
        progress);
    // A stopped loop can leave partial vectors incomplete, so sum is then left untouched.
    if (!outcome.complete) return false;
    sum = SumInOrder(partial);
    return true;
}

// X^-1 for the residual; the tensor route (pseudo-inverse) when the matrix is singular.
core::Mandel6 InverseOf(core::Mandel6 x) {
    // On success MandelInvert leaves the inverse in x. Otherwise the matrix goes back to a
    // fourth-order tensor for the pseudo-inverse route.
    if (core::MandelInvert(x)) return x;
    Tensor4 t = core::FromMandel(x);
    core::InvertOrPseudoInvert(t, core::inversion::Triclinic);
    return core::ToMandel(t);
}

} // namespace

FloatVec SumInOrder(const std::vector<FloatVec>& partial) {
    FloatVec sum;
    for (const FloatVec& p : partial)
        for (int e = 1; e <= 21; ++e)
            sum[e] += p[e];
    return sum;
}

std::vector<ListedPosition> ListedPositions(int cls) {
    std::vector<ListedPosition> listed;
    for (const int e : elasticity::IndependentComponents(cls)) {
        // CijklTable holds the i, j, k, l of packed element e at position e - 1. VoigtIndex is
        // 1-based, hence the -1 for the 0-based Mandel rows and columns.
        const auto& [i, j, k, l] = core::CijklTable[e - 1];
        const int r = core::VoigtIndex(i, j) - 1, c = core::VoigtIndex(k, l) - 1;
        // The scale divides out the Mandel factors of row and column, so a Mandel entry times
        // scale is the tensor component.
        listed.push_back({e, r, c, 1 / (core::MandelFactor(r) * core::MandelFactor(c))});
    }
    return listed;
}

std::vector<SimpsonNode> SimpsonNodes(Extended lower, Extended upper, int n) {
    // Example n = 2 on [0, pi]: h = pi/4, giving five nodes 0, pi/4, ..., pi with weights h/3
    // times 1, 4, 2, 4, 1. Because x grows by repeated addition of h, the last node can differ
    // from upper by rounding.
    const Extended h = (upper - lower) / (2 * n);
    std::vector<SimpsonNode> nodes;
    nodes.reserve(static_cast<std::size_t>(2 * n + 1));
    Extended x = lower;
    for (int k = 0; k <= 2 * n; ++k, x += h) {
        const Extended factor = (k == 0 || k == 2 * n) ? 1 : (k % 2 == 1 ? 4 : 2);
        nodes.push_back({x, factor * h / 3, std::cos(x), std::sin(x)});
    }
    return nodes;
}

Extended OrientationNodes::Weight(std::size_t index) const {
    const std::size_t n2 = phi1.size(), nP = phi.size();
    // The node index is (a * nPHI + b) * nphi2 + c. With n = 2 (five nodes per angle), index 37
    // gives a = 1, b = 7 % 5 = 2, c = 2. The phi2 node is taken from phi1, which shares its nodes.
    const SimpsonNode &a = phi1[index / (nP * n2)], &b = phi[index / n2 % nP],
                      &c = phi1[index % n2];
    return a.weight * b.weight * c.weight * b.sin * odf[index];
}

Tensor2 OrientationNodes::Rotation(std::size_t index) const {
    const std::size_t n2 = phi1.size(), nP = phi.size();
    const SimpsonNode &a = phi1[index / (nP * n2)], &b = phi[index / n2 % nP],
                      &c = phi1[index % n2];
    // The Euler matrix is a rotation, so its transpose is its inverse.
    return core::Transpose3(
        crystallography::EulerMatrixOfCosSin(a.cos, a.sin, b.cos, b.sin, c.cos, c.sin));
}

bool MakeOrientationNodes(const OrientationsRec& record, int n, OrientationNodes& nodes,
                          const core::ProgressReport& progress) {
    nodes.n = n;
    nodes.phi1 = SimpsonNodes(0, 2 * Pi, n);
    nodes.phi = SimpsonNodes(0, Pi, n);
    nodes.odf.assign(nodes.Size(), 0);
    const std::size_t slice = nodes.SliceSize(), n2 = nodes.phi1.size();
    const core::LoopOutcome outcome = core::ParallelLoop(
        nodes.phi1.size(),
        [&](std::size_t a) {
            // Slice a holds the indices a*slice to (a+1)*slice - 1, so the threads write disjoint
            // parts of odf. Within a slice, bc / n2 is the PHI node and bc % n2 the phi2 node.
            for (std::size_t bc = 0; bc < slice; ++bc)
                nodes.odf[a * slice + bc] =
                    ODFValue(record, nodes.phi1[a].x, nodes.phi[bc / n2].x, nodes.phi1[bc % n2].x);
        },
        progress);
    if (!outcome.complete) return false;
    // Nested as the integral is written: phi2 innermost, then sin PHI, then phi1.
    nodes.volume = 0;
    // Summed on one thread after the parallel loop, in a fixed order, so the volume is
    // reproducible.
    for (std::size_t a = 0; a < nodes.phi1.size(); ++a) {
        Extended overPHI = 0;
        for (std::size_t b = 0; b < nodes.phi.size(); ++b) {
            Extended overPhi2 = 0;
            for (std::size_t c = 0; c < n2; ++c)
                overPhi2 += nodes.phi1[c].weight * nodes.odf[a * slice + b * n2 + c];
            overPHI += nodes.phi[b].weight * std::sin(nodes.phi[b].x) * overPhi2;
        }
        nodes.volume += nodes.phi1[a].weight * overPHI;
    }
    return true;
}

bool ODFWeightedOrientations(const OrientationsRec& record, int n, WeightedOrientations& set,
                             const core::ProgressReport& progress) {
    OrientationNodes nodes;
    if (!MakeOrientationNodes(record, n, nodes, progress)) return false;
    const core::Mandel6 lr = core::ToMandel(record.Lr);
    set.weight.assign(nodes.Size(), 0);
    set.rotated.assign(nodes.Size(), core::Mandel6{});
    // The chunks are the phi1 slices, matching the layout of the nodes.
    set.chunk = nodes.SliceSize();
    set.total = nodes.volume;
    for (std::size_t i = 0; i < nodes.Size(); ++i) {
        set.weight[i] = nodes.Weight(i);
        // Zero-weight nodes keep a zero Mandel matrix, which AverageResidual skips.
        if (set.weight[i] != 0)
            set.rotated[i] = core::MandelRotate(lr, core::MandelRotation(nodes.Rotation(i)));
    }
    return true;
}

bool GrainWeightedOrientations(const OrientationsRec& record, WeightedOrientations& set,
                               const core::ProgressReport& progress) {
    const GrainOrientations& g = record.GOrient;
    const std::size_t count = g.weight.size();
    const core::Mandel6 lr = core::ToMandel(record.Lr);
    set.weight.assign(count, 0);
    set.rotated.assign(count, core::Mandel6{});
    set.chunk = GrainChunk;
    // Same ceiling division as in ChunkedSum, so the rotation blocks coincide with the later
    // summation blocks of GrainChunk items.
    const std::size_t chunks = (count + GrainChunk - 1) / GrainChunk;
    const core::LoopOutcome outcome = core::ParallelLoop(
        chunks,
        [&](std::size_t k) {
            for (std::size_t j = k * GrainChunk; j < std::min(count, (k + 1) * GrainChunk); ++j) {
                set.weight[j] = g.weight[j];
                // The weight is still copied for a zero-weight grain, so set.weight keeps one
                // entry per grain.
                if (g.weight[j] == 0) continue;
                set.rotated[j] =
                    core::MandelRotate(lr, core::MandelRotation(crystallography::InverseEulerMatrix(
                                               g.phi1[j], g.phi[j], g.phi2[j])));
            }
        },
        progress);
    if (!outcome.complete) return false;
    set.total = 0;
    // total is the plain sum of the weights, accumulated serially in grain order; the weights are
    // not normalised.
    for (const Extended w : set.weight)
        set.total += w;
    return true;
}

bool AverageResidual(const WeightedOrientations& set, const ResidualTerms& terms, int cls,
                     FloatVec& mean, const core::ProgressReport& progress) {
    // Written as !(total > 0) so that a NaN total is refused as well as a zero or negative one.
    if (!(set.total > 0)) return false;
    const std::vector<ListedPosition> listed = ListedPositions(cls);
    const auto add = [&](std::size_t begin, std::size_t end, FloatVec& sum) {
        for (std::size_t j = begin; j < end; ++j) {
            const Extended w = set.weight[j];
            if (w == 0) continue;
            const core::Mandel6& rotated = set.rotated[j];
            // dC = C' - L, and y = X^-1 : dC with X = dC + A.
            const core::Mandel6 dC = core::MandelAddScaled(rotated, terms.L, -1);
            const core::Mandel6 y =
                core::MandelProduct(InverseOf(core::MandelAddScaled(dC, terms.A, 1)), dC);
            // Only the listed entries of the last product are formed.
            const core::Mandel6& left = terms.stiffnessForm ? rotated : y;
            const core::Mandel6& right = terms.stiffnessForm ? y : terms.M;
            for (const ListedPosition& p : listed) {
                Extended t = 0;
                for (int k = 0; k < 6; ++k)
                    t += left.m[p.row][k] * right.m[k][p.col];
                if (terms.stiffnessForm) t = dC.m[p.row][p.col] - t;
                // The weight multiplies the tensor component rather than the Mandel entry, so sum
                // holds tensor-form sums before the division.
                sum[p.element] += w * t * p.scale;
            }
        }
    };
    FloatVec sum;
    if (!ChunkedSum(set.weight.size(), set.chunk, sum, add, progress)) return false;
    for (const ListedPosition& p : listed)
        mean[p.element] = sum[p.element] / set.total;
    return true;
}

} // namespace kelvara::texture
