// Trace-free symmetric tensors as 5-vectors, the basis in which the slip-system
// programmes and the rate-sensitive solve work.
//
// A deviatoric stress is x = (s11, s22, 2 s23, 2 s13, 2 s12), s33 = -s11 - s22. A system
// with Schmid tensor P has the row m = (P11 - P33, P22 - P33, P23, P13, P12), so that the
// resolved shear stress is tau = sigma : P = m . x, and a strain rate D has the vector
// d = (D11 - D33, D22 - D33, D23, D13, D12), so that sum_s gamma_s P_s = D reads
// sum_s gamma_s m_s = d for every trace-free D, and the work rate sigma : D is x . d.
#pragma once

#include <array>

#include "core/declare.hpp"

namespace kelvara::plasticity {

using DeviatoricStress = std::array<Extended, 5>;

// The row m of the Schmid tensor P.
DeviatoricStress StressRow(const Tensor2& P);
// The vector d of the strain rate D (its trace does not enter).
DeviatoricStress RateVector(const Tensor2& D);
// The deviatoric stress tensor of x.
Tensor2 StressTensor(const DeviatoricStress& x);

} // namespace kelvara::plasticity
