#include "elasticity/stiffness_stability.hpp"

#include <cmath>

#include "core/number_format.hpp"
#include "core/tensor_pack.hpp"

namespace kelvara::elasticity {

namespace {

using namespace core::voigt;

std::string Value(Extended x) {
    return core::FloatToStr(x);
}

// The 6x6 stiffness matrix, rows and columns 1..6.
Matrix6 StiffnessMatrix(const FloatVec& a) {
    Matrix6 m{};
    core::TensorToMatrix6(core::ExpandCijkl(a), m, 1);
    return m;
}

// 0 when every leading minor is positive, else the order of the first one that is not
// (Cholesky factorisation: the k-th pivot is the ratio of minors k and k - 1).
int FirstNonPositiveMinor(Matrix6 m) {
    for (int k = 1; k <= 6; ++k) {
        for (int j = 1; j < k; ++j) {
            Extended s = m(k, j);
            for (int i = 1; i < j; ++i)
                s -= m(k, i) * m(j, i);
            m(k, j) = s / m(j, j);
        }
        Extended pivot = m(k, k);
        for (int i = 1; i < k; ++i)
            pivot -= m(k, i) * m(k, i);
        // Relative to the diagonal: rounding leaves a singular matrix a tiny pivot.
        if (!(pivot > 1e-12L * std::fabs(m(k, k)))) return k;
        m(k, k) = std::sqrt(pivot);
    }
    return 0;
}

bool HasEqualC11C22(Integer crystalClass) {
    return crystalClass >= 1 && crystalClass <= 6;
}

} // namespace

std::string StiffnessStabilityProblem(const FloatVec& a, Integer crystalClass) {
    static constexpr struct {
        int element;
        const char* name;
    } diagonal[] = {{C11, "C11"}, {C22, "C22"}, {C33, "C33"},
                    {C44, "C44"}, {C55, "C55"}, {C66, "C66"}};
    for (const auto& d : diagonal)
        if (!(a[d.element] > 0))
            return std::string(d.name) + " > 0 (" + d.name + " = " + Value(a[d.element]) + ")";
    const Extended c11 = a[C11], c12 = a[C12], c13 = a[C13], c33 = a[C33];
    if (HasEqualC11C22(crystalClass) && !(c11 > std::fabs(c12)))
        return "C11 > |C12| (C11 = " + Value(c11) + ", C12 = " + Value(c12) + ")";
    if (crystalClass == 1 && !(c11 + 2 * c12 > 0))
        return "C11 + 2 C12 > 0 (C11 + 2 C12 = " + Value(c11 + 2 * c12) + ")";
    if (HasEqualC11C22(crystalClass) && crystalClass != 1 && !(c33 * (c11 + c12) > 2 * c13 * c13))
        return "C33 (C11 + C12) > 2 C13^2 (" + Value(c33 * (c11 + c12)) + " against " +
               Value(2 * c13 * c13) + ")";
    if (const int k = FirstNonPositiveMinor(StiffnessMatrix(a)))
        return "every leading minor of the 6x6 stiffness matrix > 0 (the " + std::to_string(k) +
               " x " + std::to_string(k) + " minor is not)";
    return "";
}

} // namespace kelvara::elasticity
