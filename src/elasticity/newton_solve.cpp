#include "elasticity/newton_solve.hpp"

#include <cmath>
#include <memory>

#include "core/linear_solve.hpp"
#include "elasticity/symmetry_classes.hpp"

namespace kelvara::elasticity {

namespace {

void Symmetrize(FloatVec& x, std::span<const int> ia, int cls) {
    for (int n : ia)
        SymmetrizeCijkl(x, n, cls);
}

} // namespace

Extended NewtonSolve(FloatVec& x, std::span<const int> ia, int maxSteps, Extended tolf,
                     Extended tolx, int cls, const PackedResidual& residual) {
    const int m = static_cast<int>(ia.size());
    auto jacobian = std::make_unique<FloatMat>();
    auto f = std::make_unique<FloatVec>();
    auto perturbed = std::make_unique<FloatVec>();
    auto correction = std::make_unique<FloatVec>();
    auto saved = std::make_unique<FloatVec>();
    IntVec indx;
    // The differences below compare F at symmetric vectors only: a start vector
    // outside the class (single-crystal constants for an isotropic aggregate) is
    // brought into it first.
    Symmetrize(x, ia, cls);
    Extended err = 0;
    for (int step = 1; step <= maxSteps; ++step) {
        residual(x, *f);
        Extended sumF = 0;
        for (int n : ia)
            sumF += std::fabs((*f)[n]);
        if (sumF <= tolf) break;

        Extended h = std::fabs(x[1]) * 0.001L;
        if (h == 0) h = 0.001L;
        for (int i = 0; i < m; ++i) {
            // Restoring only x_ia[i] would leave the averages that SymmetrizeCijkl formed
            // shifted by a fraction of h; the whole vector is put back instead.
            *saved = x;
            x[ia[i]] += h;
            SymmetrizeCijkl(x, ia[i], cls);
            residual(x, *perturbed);
            x = *saved;
            for (int j = 0; j < m; ++j)
                (*jacobian)(j + 1, i + 1) = ((*perturbed)[ia[j]] - (*f)[ia[j]]) / h;
        }
        for (int j = 0; j < m; ++j)
            (*correction)[j + 1] = -(*f)[ia[j]];
        // A singular Jacobian gives no Newton direction: x stays at the last point.
        if (!core::LUDecompose(*jacobian, indx, m)) break;
        core::LUBackSubstitute(*jacobian, indx, *correction, m);

        err = 0;
        for (int i = 0; i < m; ++i) {
            x[ia[i]] += (*correction)[i + 1];
            SymmetrizeCijkl(x, ia[i], cls);
            err += std::fabs((*correction)[i + 1]);
        }
        if (err <= tolx) break;
    }
    return err;
}

} // namespace kelvara::elasticity
