#include "texture/orientation_average.hpp"

#include <vector>

#include "core/mandel_form.hpp"
#include "core/symmetry_class.hpp"
#include "core/tensor_ops.hpp"
#include "core/tensor_pack.hpp"
#include "crystallography/euler_angles.hpp"
#include "elasticity/symmetry_classes.hpp"
#include "texture/weighted_orientations.hpp"

namespace kelvara::texture {

namespace {

// The listed components the class does not compute take the value of their partner.
void FillPartners(FloatVec& v, int cls) {
    using namespace core::voigt;
    if (cls == core::symmetry::Isotropic) {
        v[C22] = v[C33] = v[C11];
        v[C13] = v[C23] = v[C12];
    } else if (cls == core::symmetry::Hexagonal) {
        v[C22] = v[C11];
        v[C23] = v[C13];
        v[C44] = v[C55];
    }
}

// The Mandel rotations of the nodes of one angle: G(phi1, PHI, phi2) = G(phi1, 0, 0)
// G(0, PHI, 0) G(0, 0, phi2), and the Mandel form of a product of rotations is the
// product of their Mandel forms.
std::vector<core::Mandel6> AngleRotations(const std::vector<SimpsonNode>& nodes, int which) {
    std::vector<core::Mandel6> q;
    for (const SimpsonNode& x : nodes) {
        const Extended c[3] = {which == 0 ? x.cos : 1, which == 1 ? x.cos : 1,
                               which == 2 ? x.cos : 1};
        const Extended s[3] = {which == 0 ? x.sin : 0, which == 1 ? x.sin : 0,
                               which == 2 ? x.sin : 0};
        q.push_back(core::MandelRotation(core::Transpose3(
            crystallography::EulerMatrixOfCosSin(c[0], s[0], c[1], s[1], c[2], s[2]))));
    }
    return q;
}

// sum over the nodes of weight x the listed components of the rotated t. The rotation
// factors by angle, so the sum nests: over phi2 of ODF x weight x (t turned by phi2),
// turned by PHI and summed with sin PHI, turned by phi1 and summed: three sums of 6x6
// matrices instead of one rotation per node (all the same to rounding).
bool IntegrateRotated(const OrientationNodes& nodes, const core::Mandel6& t,
                      const std::vector<ListedPosition>& listed, FloatVec& sum,
                      const core::ProgressReport& progress) {
    const std::vector<core::Mandel6> qA = AngleRotations(nodes.phi1, 0),
                                     qB = AngleRotations(nodes.phi, 1),
                                     qC = AngleRotations(nodes.phi1, 2);
    std::vector<core::Mandel6> turned; // t turned by each phi2
    for (const core::Mandel6& q : qC)
        turned.push_back(core::MandelRotate(t, q));
    const std::size_t nP = nodes.phi.size(), n2 = nodes.phi1.size();
    std::vector<FloatVec> partial(nodes.phi1.size());
    const core::LoopOutcome outcome = core::ParallelLoop(
        nodes.phi1.size(),
        [&](std::size_t a) {
            core::Mandel6 overPHI;
            for (std::size_t b = 0; b < nP; ++b) {
                core::Mandel6 overPhi2;
                bool any = false;
                for (std::size_t c = 0; c < n2; ++c) {
                    const Extended w = nodes.phi1[c].weight * nodes.odf[(a * nP + b) * n2 + c];
                    if (w == 0) continue;
                    any = true;
                    for (int r = 0; r < 6; ++r)
                        for (int k = 0; k < 6; ++k)
                            overPhi2.m[r][k] += w * turned[c].m[r][k];
                }
                const Extended w = nodes.phi[b].weight * nodes.phi[b].sin;
                if (!any || w == 0) continue;
                overPHI = core::MandelAddScaled(overPHI, core::MandelRotate(overPhi2, qB[b]), w);
            }
            const core::Mandel6 whole = core::MandelRotate(overPHI, qA[a]);
            for (const ListedPosition& p : listed)
                partial[a][p.element] = nodes.phi1[a].weight * whole.m[p.row][p.col] * p.scale;
        },
        progress);
    if (!outcome.complete) return false;
    sum = SumInOrder(partial);
    return true;
}

// Progress of the two steps (ODF values, then the integral) as one.
core::ProgressReport StepProgress(const core::ProgressReport& progress, std::size_t step) {
    if (!progress) return {};
    return [progress, step](const core::LoopProgress& p) {
        core::LoopProgress whole = p;
        whole.done = step * p.total + p.done;
        whole.total = 2 * p.total;
        return progress(whole);
    };
}

} // namespace

Extended ODFVolume(const OrientationsRec& record, int n) {
    if (n < 1) return 0;
    OrientationNodes nodes;
    MakeOrientationNodes(record, n, nodes);
    return nodes.volume;
}

bool OrientationAverage(const OrientationsRec& record, Tensor4& R, AverageMode mode,
                        const core::ProgressReport& progress) {
    const int n = record.IIntervls;
    if (n < 1) return false;
    const int cls = record.SYMMETRY;
    FloatVec mean{};
    if (mode == AverageMode::ComplianceResidual || mode == AverageMode::StiffnessResidual) {
        WeightedOrientations set;
        if (!ODFWeightedOrientations(record, n, set, StepProgress(progress, 0))) return false;
        ResidualTerms terms;
        terms.L = core::ToMandel(record.L);
        terms.M = core::ToMandel(record.M);
        terms.A = core::MandelProduct(terms.L, core::ToMandel(record.W));
        terms.stiffnessForm = mode == AverageMode::StiffnessResidual;
        if (!AverageResidual(set, terms, cls, mean, StepProgress(progress, 1))) return false;
    } else {
        OrientationNodes nodes;
        if (!MakeOrientationNodes(record, n, nodes, StepProgress(progress, 0))) return false;
        if (!(nodes.volume > 0)) return false;
        const std::vector<ListedPosition> listed = ListedPositions(cls);
        const core::Mandel6 t =
            core::ToMandel(mode == AverageMode::Compliance ? record.Mr : record.Lr);
        FloatVec sum;
        if (!IntegrateRotated(nodes, t, listed, sum, StepProgress(progress, 1))) return false;
        for (const ListedPosition& p : listed)
            mean[p.element] = sum[p.element] / nodes.volume;
    }
    FillPartners(mean, cls);
    R = core::ExpandCijkl(mean);
    elasticity::SymmetrizeTensor(R, cls);
    return true;
}

} // namespace kelvara::texture
