#include "texture/orientation_average.hpp"

#include <cmath>
#include <numbers>
#include <span>
#include <vector>

#include "core/tensor_invert.hpp"
#include "core/tensor_ops.hpp"
#include "core/tensor_pack.hpp"
#include "crystallography/euler_angles.hpp"
#include "elasticity/symmetry_classes.hpp"
#include "texture/odf_store.hpp"

namespace kelvara::texture {

namespace {

constexpr Extended Pi = std::numbers::pi_v<Extended>;

struct Node {
    Extended x, weight;
};

// The 2 n + 1 nodes of the composite Simpson rule on [lower, upper] with their weights
// (1, 4, 2, ..., 4, 1) h / 3; the nodes by repeated addition of h.
std::vector<Node> SimpsonNodes(Extended lower, Extended upper, int n) {
    const Extended h = (upper - lower) / (2 * n);
    std::vector<Node> nodes;
    nodes.reserve(static_cast<std::size_t>(2 * n + 1));
    Extended x = lower;
    for (int k = 0; k <= 2 * n; ++k, x += h) {
        const Extended factor = (k == 0 || k == 2 * n) ? 1 : (k % 2 == 1 ? 4 : 2);
        nodes.push_back({x, factor * h / 3});
    }
    return nodes;
}

// The per-orientation tensor of the mode for the grain rotation g.
Tensor4 Integrand(const OrientationsRec& r, const Tensor2& g, AverageMode mode) {
    if (mode == AverageMode::Compliance) return core::RotateTensor4(r.Mr, g);
    const Tensor4 rotated = core::RotateTensor4(r.Lr, g);
    if (mode == AverageMode::Stiffness) return rotated;
    const Tensor4 dC = core::TensorAddScaled(rotated, r.L, -1);
    Tensor4 xInverse = core::TensorAddScaled(dC, core::TensorContract(r.L, r.W), 1);
    core::InvertTensor(xInverse, 10);
    if (mode == AverageMode::ComplianceResidual)
        return core::TensorContract(core::TensorContract(xInverse, dC), r.M);
    return core::TensorAddScaled(
        dC, core::TensorContract(rotated, core::TensorContract(xInverse, dC)), -1);
}

// The listed components the class does not compute take the value of their partner.
void FillPartners(FloatVec& v, int cls) {
    using namespace core::voigt;
    if (cls == 0) {
        v[C22] = v[C33] = v[C11];
        v[C13] = v[C23] = v[C12];
    } else if (cls == 2) {
        v[C22] = v[C11];
        v[C23] = v[C13];
        v[C44] = v[C55];
    }
}

} // namespace

Extended ODFVolume(const OrientationsRec& record, int n) {
    if (n < 1) return 0;
    const std::vector<Node> phi1 = SimpsonNodes(0, 2 * Pi, n), phi = SimpsonNodes(0, Pi, n);
    Extended volume = 0;
    for (const Node& a : phi1) {
        Extended overPHI = 0;
        for (const Node& b : phi) {
            Extended overPhi2 = 0;
            for (const Node& c : phi1)
                overPhi2 += c.weight * ODFValue(record, a.x, b.x, c.x);
            overPHI += b.weight * std::sin(b.x) * overPhi2;
        }
        volume += a.weight * overPHI;
    }
    return volume;
}

bool OrientationAverage(const OrientationsRec& record, Tensor4& R, AverageMode mode) {
    const int n = record.IIntervls;
    if (n < 1) return false;
    const Extended volume = ODFVolume(record, n);
    if (!(volume > 0)) return false;
    const std::span<const int> listed = elasticity::IndependentComponents(record.SYMMETRY);
    const std::vector<Node> phi1 = SimpsonNodes(0, 2 * Pi, n), phi = SimpsonNodes(0, Pi, n);
    FloatVec sum{};
    for (const Node& a : phi1)
        for (const Node& b : phi)
            for (const Node& c : phi1) {
                const Extended w = a.weight * b.weight * c.weight * std::sin(b.x) *
                                   ODFValue(record, a.x, b.x, c.x);
                if (w == 0) continue;
                const Tensor4 t =
                    Integrand(record, crystallography::InverseEulerMatrix(a.x, b.x, c.x), mode);
                for (const int e : listed) {
                    const auto& [i, j, k, l] = core::CijklTable[e - 1];
                    sum[e] += w * t(i, j, k, l);
                }
            }
    FloatVec mean{};
    for (const int e : listed)
        mean[e] = sum[e] / volume;
    FillPartners(mean, record.SYMMETRY);
    R = core::ExpandCijkl(mean);
    elasticity::SymmetrizeTensor(R, record.SYMMETRY);
    return true;
}

} // namespace kelvara::texture
