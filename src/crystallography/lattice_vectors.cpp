/*
 * Computes lengths, dot and cross products, angles and Cartesian forms of lattice vectors given in
 * direct-basis components. LatticeLength works from the six cell parameters alone. LatticeDot,
 * LatticeAngle and LatticeCross read the metric g and its inverse f stored in the cell, so these
 * need a built cell.
 */
#include "crystallography/lattice_vectors.hpp"

#include <cmath>

#include "core/angle_functions.hpp"
#include "core/tensor_ops.hpp"
#include "crystallography/unit_cell.hpp"

namespace kelvara::crystallography {

Extended LatticeLength(const CrystalData& cell, const Tensor1& p) {
    const Extended ca = CellCosine(cell.alpha), cb = CellCosine(cell.beta);
    const Extended cg = CellCosine(cell.gamma);
    const Extended u = p(1) * cell.a, v = p(2) * cell.b, w = p(3) * cell.c;
    // Example: a cubic cell with a = 2 and p = (1, 1, 0) gives u = v = 2 and cg = 0, so q = 8 and
    // the length is sqrt 8.
    const Extended q = u * u + v * v + w * w + 2 * u * v * cg + 2 * v * w * ca + 2 * u * w * cb;
    return q > 0 ? std::sqrt(q) : 0;
}

Extended LatticeDot(const CrystalData& cell, const Tensor1& p, const Tensor1& q) {
    Extended s = 0;
    for (int i = 1; i <= 3; ++i)
        for (int j = 1; j <= 3; ++j)
            s += p(i) * cell.g(i, j) * q(j);
    return s;
}

Extended LatticeAngle(CrystalData cell, const Tensor1& p, const Tensor1& q) {
    const Extended lp = LatticeLength(cell, p), lq = LatticeLength(cell, q);
    // Without this check the cosine below would divide by zero.
    if (lp == 0 || lq == 0) return 0;
    return core::ArcCosine(LatticeDot(cell, p, q) / lp / lq);
}

Tensor1 LatticeCross(const CrystalData& cell, const Tensor1& p, const Tensor1& q) {
    const Tensor1 w{
        {p(2) * q(3) - p(3) * q(2), p(3) * q(1) - p(1) * q(3), p(1) * q(2) - p(2) * q(1)}};
    // The geometric p x q equals V times the formal cross product taken on the reciprocal basis. f
    // turns those reciprocal components into components along a, b, c.
    Tensor1 r = core::MatVec3(cell.f, w);
    const Extended V = CellVolume(cell);
    for (auto& e : r.v)
        e *= V;
    return r;
}

Tensor1 LatticeToCartesian(CrystalData cell, Extended u, Extended v, Extended w) {
    // cell is a copy, so building BMatrix here leaves the caller's cell unchanged.
    CalcCellMatrix(cell);
    return core::MatVec3(cell.BMatrix, Tensor1{{u, v, w}});
}

} // namespace kelvara::crystallography
