// Hot paths of the numerical core: the tensor operations that every grain-interaction
// integrand calls, the tensor inversions, and the sphere integral of the Eshelby tensor.
#include <benchmark/benchmark.h>

#include <cmath>
#include <numbers>
#include <random>

#include "core/quadrature.hpp"
#include "core/tensor_invert.hpp"
#include "core/tensor_ops.hpp"
#include "core/tensor_pack.hpp"

using namespace kelvara;
using namespace kelvara::core;

namespace {

// Fixed seed 5 makes every run time the same tensor: random couplings in (-5, 5) on all 21 packed
// components, with iron's C11 = 237, C12 = 141 and C44 = 116 GPa added at the packed positions the
// other benches use for them.
Tensor4 SampleStiffness() {
    // Triclinic-looking but positive definite: a cubic crystal plus small couplings.
    FloatVec a;
    std::mt19937_64 engine(5);
    std::uniform_real_distribution<double> small(-5, 5);
    for (int n = 1; n <= 21; ++n)
        a[n] = small(engine);
    a[1] += 237, a[16] += 237, a[21] += 237;
    a[4] += 141, a[6] += 141, a[18] += 141;
    a[7] += 116, a[12] += 116, a[19] += 116;
    return ExpandCijkl(a);
}

// Angles 0.3, 1.1 and 2.0 radians are away from multiples of 90 degrees, so the rotation is a
// general one and the rotated tensor is full.
Tensor2 SampleRotation() {
    const Extended a = 0.3L, b = 1.1L, c = 2.0L;
    const Extended ca = std::cos(a), sa = std::sin(a), cb = std::cos(b), sb = std::sin(b);
    const Extended cc = std::cos(c), sc = std::sin(c);
    return Tensor2{{ca * cc - sa * sc * cb, sa * cc + ca * sc * cb, sc * sb,
                    -ca * sc - sa * cc * cb, -sa * sc + ca * cc * cb, cc * sb, sa * sb, -ca * sb,
                    cb}};
}

// The eightfold sum of the definition, for comparison with the four-pass form.
Tensor4 NaiveRotate(const Tensor4& t, const Tensor2& g) {
    Tensor4 r;
    for (int i = 1; i <= 3; ++i)
        for (int j = 1; j <= 3; ++j)
            for (int k = 1; k <= 3; ++k)
                for (int l = 1; l <= 3; ++l) {
                    // Each of the 81 outputs sums 81 products, 6561 terms in all, against the four
                    // passes of RotateTensor4.
                    Extended s = 0;
                    for (int m = 1; m <= 3; ++m)
                        for (int n = 1; n <= 3; ++n)
                            for (int o = 1; o <= 3; ++o)
                                for (int p = 1; p <= 3; ++p)
                                    s += g(i, m) * g(j, n) * g(k, o) * g(l, p) * t(m, n, o, p);
                    r(i, j, k, l) = s;
                }
    return r;
}

void BM_RotateTensor4(benchmark::State& state) {
    const Tensor4 t = SampleStiffness();
    const Tensor2 g = SampleRotation();
    for (auto _ : state)
        benchmark::DoNotOptimize(RotateTensor4(t, g));
}
BENCHMARK(BM_RotateTensor4);

// Same tensor and rotation as BM_RotateTensor4, so the two timings compare directly.
void BM_RotateTensor4EightfoldSum(benchmark::State& state) {
    const Tensor4 t = SampleStiffness();
    const Tensor2 g = SampleRotation();
    for (auto _ : state)
        benchmark::DoNotOptimize(NaiveRotate(t, g));
}
BENCHMARK(BM_RotateTensor4EightfoldSum);

void BM_TensorContract(benchmark::State& state) {
    const Tensor4 a = SampleStiffness();
    Tensor4 b = a;
    // b is the inverse under code 11, so the timed contraction pairs a stiffness with its
    // compliance.
    InvertOrPseudoInvert(b, 11);
    for (auto _ : state)
        benchmark::DoNotOptimize(TensorContract(a, b));
}
BENCHMARK(BM_TensorContract);

// Inverts a fresh copy of the sample stiffness on every iteration.
template <class Invert> void InvertCopies(benchmark::State& state, Invert invert) {
    const Tensor4 c = SampleStiffness();
    for (auto _ : state) {
        // The inversion works in place, so each iteration needs a fresh copy; otherwise iterations
        // would alternate between the tensor and its inverse.
        Tensor4 t = c;
        invert(t);
        benchmark::DoNotOptimize(t);
    }
}

void BM_InvertTensorCubicFormula(benchmark::State& state) {
    // Code 1 is the path named here as the cubic formula; the result is passed to DoNotOptimize
    // only so that the call is kept.
    InvertCopies(state, [](Tensor4& t) { benchmark::DoNotOptimize(InvertTensor(t, 1)); });
}
BENCHMARK(BM_InvertTensorCubicFormula);

void BM_InvertTensorGeneral(benchmark::State& state) {
    InvertCopies(state, [](Tensor4& t) { benchmark::DoNotOptimize(InvertTensor(t, 11)); });
}
BENCHMARK(BM_InvertTensorGeneral);

void BM_PseudoInvertTensor(benchmark::State& state) {
    InvertCopies(state, [](Tensor4& t) { benchmark::DoNotOptimize(PseudoInvertTensor(t)); });
}
BENCHMARK(BM_PseudoInvertTensor)->Unit(benchmark::kMillisecond);

// A smooth, direction-dependent integrand of the kind the polarization tensor meets:
// exp(k n.a) sin(theta), tolerance 1e-5 and 50 steps as the Eshelby tensor uses.
void BM_SphereIntegral(benchmark::State& state) {
    const Extended k = static_cast<Extended>(state.range(0));
    // Counts integrand calls over all iterations; with kAvgIterations the counter reports the
    // evaluations of one integral.
    long calls = 0;
    for (auto _ : state) {
        const Extended value = SphereIntegral(
            [k, &calls](Extended phi, Extended theta) {
                ++calls;
                const Extended s = std::sin(theta);
                const Extended dot =
                    0.48L * s * std::cos(phi) + 0.6L * s * std::sin(phi) + 0.64L * std::cos(theta);
                return std::exp(k * dot) * s;
            },
            1e-5L, 50);
        benchmark::DoNotOptimize(value);
    }
    state.counters["evaluations"] =
        benchmark::Counter(static_cast<double>(calls), benchmark::Counter::kAvgIterations);
}
// k = 1 gives a mild integrand; k = 10 spans exp(-10) to exp(10), peaked around a, and the
// evaluations counter shows what that costs.
BENCHMARK(BM_SphereIntegral)->Arg(1)->Arg(10)->Unit(benchmark::kMicrosecond);

} // namespace
