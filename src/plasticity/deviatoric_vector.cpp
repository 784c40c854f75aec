/*
 * Converts tensors into the 5-vector coding of trace-free tensors and converts stress vectors
 * back. StressRow and RateVector use the same mapping.
 */
#include "plasticity/deviatoric_vector.hpp"

namespace kelvara::plasticity {

DeviatoricStress StressRow(const Tensor2& p) {
    return {p(1, 1) - p(3, 3), p(2, 2) - p(3, 3), p(2, 3), p(1, 3), p(1, 2)};
}

DeviatoricStress RateVector(const Tensor2& d) {
    return {d(1, 1) - d(3, 3), d(2, 2) - d(3, 3), d(2, 3), d(1, 3), d(1, 2)};
}

Tensor2 StressTensor(const DeviatoricStress& x) {
    Tensor2 s;
    s(1, 1) = x[0];
    s(2, 2) = x[1];
    // s33 restores the zero trace. The off-diagonal entries are halved because the vector holds
    // twice the shears: x[2] = 4 gives s23 = s32 = 2.
    s(3, 3) = -x[0] - x[1];
    s(2, 3) = s(3, 2) = x[2] / 2;
    s(1, 3) = s(3, 1) = x[3] / 2;
    s(1, 2) = s(2, 1) = x[4] / 2;
    return s;
}

} // namespace kelvara::plasticity
