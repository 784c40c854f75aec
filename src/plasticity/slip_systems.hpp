// The twelve {110}<111> slip systems of body-centred cubic crystals, their Schmid and
// spin tensors, and the working record of the plasticity surveys.
//
// All tensors are 3 x 3 in the Cartesian crystal frame unless stated. A slip system
// with unit slip direction b and unit plane normal n shears the crystal by
// gamma b (x) n; its symmetric part gamma P is the strain, its antisymmetric part
// gamma Q the plastic spin (Asaro 1983, Adv. Appl. Mech. 23).
#pragma once

#include <array>

#include "core/declare.hpp"

namespace kelvara::plasticity {

inline constexpr int BccSystemCount = 12;
// Capacity of a SlipModel (systems 1..MaxSlipSystems; element 0 unused).
inline constexpr int MaxSlipSystems = 48;

struct SlipSystem {
    Tensor1 b; // slip direction, unit vector
    Tensor1 n; // slip plane normal, unit vector
};

// The 12 {110}<111> systems in their fixed order (element 0 is system 1).
const std::array<SlipSystem, BccSystemCount>& BccSlipSystems();

// P_ij = (b_i n_j + n_i b_j) / 2: resolved shear stress tau = sigma : P.
Tensor2 SchmidTensor(const Tensor1& b, const Tensor1& n);
// Q_ij = (b_i n_j - n_i b_j) / 2: Q v = ((n x b) / 2) x v.
Tensor2 SlipSpinTensor(const Tensor1& b, const Tensor1& n);

// T' = R T R^T, T'_ij = sum_kl R_ik R_jl T_kl. With an orientation matrix g (sample to
// crystal components) RotateTensor2(g, T) takes a sample-frame tensor into the crystal
// frame, RotateTensor2(g^T, T) back.
Tensor2 RotateTensor2(const Tensor2& R, const Tensor2& T);

// Working record of the surveys: the slip-rate law gamma_s = c sign(tau_s)
// |tau_s / tau0_s|^n and the systems' tensors. Arrays are used 1-based.
struct SlipModel {
    Extended ExponentLimit = 65;                              // last rate-sensitivity exponent
    Extended ReferenceRate = 1;                               // c
    std::array<Extended, MaxSlipSystems + 1> CriticalShear{}; // tau0_s
    Extended StrainRateScale = 1;                     // E0, magnitude of the imposed strain rate
    std::array<Tensor2, MaxSlipSystems + 1> Schmid{}; // P_s
    std::array<Tensor2, MaxSlipSystems + 1> Spin{};   // Q_s
    int SystemCount = 0;                              // N
};

// The 12 bcc systems with tau0 = 1, c = 1, E0 = 1 and the exponent limit 65.
SlipModel BccSlipModel();

// tau_s = sum_ij sigma_ij P_s,ij for s = 1..count (element 0 unused).
std::array<Extended, MaxSlipSystems + 1> ResolvedShearStresses(const SlipModel& model, int count,
                                                               const Tensor2& sigma);

// Resolved shear stresses closer to the largest magnitude than this fraction of it count
// as equal to it: a stress that is the exact load up to rounding must find every system
// that the exact load favours.
inline constexpr Extended ShearTieTolerance = 1e-12L;

struct LargestShear {
    Extended magnitude = 0; // max |tau_s|
    int system = 0;         // the first system that has it (within ShearTieTolerance)
};
LargestShear LargestResolvedShear(const std::array<Extended, MaxSlipSystems + 1>& tau, int count);

} // namespace kelvara::plasticity
