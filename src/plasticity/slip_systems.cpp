/*
 * Sets up twelve bcc slip systems from a table of integer components scaled to unit vectors. It
 * builds a model in which every system has critical shear 1 and carries its Schmid (symmetric) and
 * spin (antisymmetric) tensors, then resolves stresses onto those systems. Model arrays and shear
 * arrays are indexed from 1, leaving slot 0 unused, and tensors use 1-based operator(). The
 * systems table is built once, on the first call to BccSlipSystems.
 */
#include "plasticity/slip_systems.hpp"

#include <algorithm>
#include <cmath>

namespace kelvara::plasticity {

namespace {

// Slip direction times sqrt(3) and plane normal times sqrt(2) of systems 1 to 12.
constexpr int SystemTable[BccSystemCount][6] = {
    {1, 1, 1, 0, -1, 1},  {-1, 1, 1, 0, -1, 1},  {1, 1, 1, 1, 0, -1},  {-1, 1, -1, 1, 0, -1},
    {1, 1, 1, -1, 1, 0},  {-1, -1, 1, -1, 1, 0}, {-1, 1, 1, 1, 0, 1},  {-1, -1, 1, 1, 0, 1},
    {-1, 1, -1, 1, 1, 0}, {-1, 1, 1, 1, 1, 0},   {-1, -1, 1, 0, 1, 1}, {-1, 1, -1, 0, 1, 1},
};

std::array<SlipSystem, BccSystemCount> MakeBccSystems() {
    // Every direction row has three entries of ±1 and every normal row has two entries of ±1, so
    // these factors turn both into unit vectors.
    const Extended rb = 1 / std::sqrt(3.0L);
    const Extended rn = 1 / std::sqrt(2.0L);
    std::array<SlipSystem, BccSystemCount> systems;
    for (int s = 0; s < BccSystemCount; ++s)
        for (int i = 0; i < 3; ++i) {
            systems[s].b.v[i] = SystemTable[s][i] * rb;
            systems[s].n.v[i] = SystemTable[s][3 + i] * rn;
        }
    return systems;
}

} // namespace

const std::array<SlipSystem, BccSystemCount>& BccSlipSystems() {
    static const std::array<SlipSystem, BccSystemCount> systems = MakeBccSystems();
    return systems;
}

// For example, b = (1,1,1)/√3 and n = (0,-1,1)/√2 give p(1,2) = (b1 n2 + n1 b2)/2 = -1/(2√6).
Tensor2 SchmidTensor(const Tensor1& b, const Tensor1& n) {
    Tensor2 p;
    for (int i = 1; i <= 3; ++i)
        for (int j = 1; j <= 3; ++j)
            p(i, j) = (b(i) * n(j) + n(i) * b(j)) / 2;
    return p;
}

// The result satisfies q(j,i) = -q(i,j), so its diagonal is zero.
Tensor2 SlipSpinTensor(const Tensor1& b, const Tensor1& n) {
    Tensor2 q;
    for (int i = 1; i <= 3; ++i)
        for (int j = 1; j <= 3; ++j)
            q(i, j) = (b(i) * n(j) - n(i) * b(j)) / 2;
    return q;
}

// This computes R T R^T. With R taken as the sample-to-crystal matrix, it carries a sample-frame
// tensor into the crystal frame.
Tensor2 RotateTensor2(const Tensor2& R, const Tensor2& T) {
    Tensor2 rt; // R T
    for (int i = 1; i <= 3; ++i)
        for (int l = 1; l <= 3; ++l)
            rt(i, l) = R(i, 1) * T(1, l) + R(i, 2) * T(2, l) + R(i, 3) * T(3, l);
    Tensor2 result; // (R T) R^T
    for (int i = 1; i <= 3; ++i)
        for (int j = 1; j <= 3; ++j)
            result(i, j) = rt(i, 1) * R(j, 1) + rt(i, 2) * R(j, 2) + rt(i, 3) * R(j, 3);
    return result;
}

SlipModel BccSlipModel() {
    SlipModel model;
    model.SystemCount = BccSystemCount;
    const auto& systems = BccSlipSystems();
    for (int s = 1; s <= BccSystemCount; ++s) {
        model.CriticalShear[s] = 1;
        model.Schmid[s] = SchmidTensor(systems[s - 1].b, systems[s - 1].n);
        model.Spin[s] = SlipSpinTensor(systems[s - 1].b, systems[s - 1].n);
    }
    return model;
}

// Each tau_s is the full contraction sigma : P_s over all nine components. Slot 0 and any slots
// above count stay zero.
std::array<Extended, MaxSlipSystems + 1> ResolvedShearStresses(const SlipModel& model, int count,
                                                               const Tensor2& sigma) {
    std::array<Extended, MaxSlipSystems + 1> tau{};
    for (int s = 1; s <= count; ++s) {
        Extended sum = 0;
        for (int k = 0; k < 9; ++k)
            sum += sigma.v[k] * model.Schmid[s].v[k];
        tau[s] = sum;
    }
    return tau;
}

// The first pass finds the largest magnitude; the second pass picks the first system within
// ShearTieTolerance of it. For example, shears 0.4, -0.5 give magnitude 0.5 at system 2. If all
// shears are zero, system 1 is chosen; if count is 0, the system is 0.
LargestShear LargestResolvedShear(const std::array<Extended, MaxSlipSystems + 1>& tau, int count) {
    Extended largest = 0;
    for (int s = 1; s <= count; ++s)
        largest = std::max(largest, std::fabs(tau[s]));
    LargestShear result{largest, 0};
    for (int s = 1; s <= count && result.system == 0; ++s)
        if (std::fabs(tau[s]) >= largest * (1 - ShearTieTolerance)) result.system = s;
    return result;
}

} // namespace kelvara::plasticity
