/*
 * Converts between the tensor and column forms of stress factors through one table mapping each
 * column to its index pair, and forms the strain as the dot product of columns and stresses.
 */
#include "core/stress_factors.hpp"

namespace kelvara::core {

namespace {

// Tensor indices (1-based) of the worksheet columns, in their order.
constexpr int ColumnIndex[6][2] = {{1, 1}, {2, 2}, {3, 3}, {2, 3}, {1, 3}, {1, 2}};

} // namespace

StressFactorColumns ToColumns(const StressFactorTensor& F) {
    StressFactorColumns c;
    for (int k = 0; k < 6; ++k) {
        const auto [i, j] = ColumnIndex[k];
        // Off-diagonal columns add both tensor entries and ToTensor halves them back, so
        // ToColumns(ToTensor(c)) gives c again.
        c[k] = i == j ? F(i, i) : F(i, j) + F(j, i);
    }
    return c;
}

StressFactorTensor ToTensor(const StressFactorColumns& F) {
    StressFactorTensor t;
    for (int k = 0; k < 6; ++k) {
        const auto [i, j] = ColumnIndex[k];
        if (i == j)
            t(i, i) = F[k];
        else
            t(i, j) = t(j, i) = F[k] / 2;
    }
    return t;
}

Extended StrainOf(const StressFactorColumns& F, const StressColumns& sigma) {
    Extended strain = 0;
    for (int k = 0; k < 6; ++k)
        strain += F[k] * sigma[k];
    return strain;
}

} // namespace kelvara::core
