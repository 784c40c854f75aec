/*
 * Builds the matrix from the cosine, sine and 1 - cos terms. The signs of the sine terms make it
 * the transpose of the active rotation.
 */
#include "crystallography/axis_angle.hpp"

#include <cmath>

namespace kelvara::crystallography {

Tensor2 AxisAngleMatrix(const Tensor1& n, Extended w) {
    const Extended C = std::cos(w), S = std::sin(w), T = 1 - C;
    const Extended x = n(1), y = n(2), z = n(3);
    // C(1 - x²) + x² equals C + T x². For n = (0,0,1) and w = 90°, row 1 is (0, 1, 0).
    return Tensor2{{C * (1 - x * x) + x * x, T * x * y + S * z, T * x * z - S * y, //
                    T * x * y - S * z, C * (1 - y * y) + y * y, T * y * z + S * x, //
                    T * x * z + S * y, T * y * z - S * x, C * (1 - z * z) + z * z}};
}

} // namespace kelvara::crystallography
