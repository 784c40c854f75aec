/*
 * Finds the unit normal of lattice planes (hkl) in a Cartesian crystal frame. CrystalFrameMatrix
 * builds three orthonormal axes from the cell's metric, reciprocal vectors and f, and so needs a
 * built cell. It then writes the components of a, b, c along those axes. PlaneNormalDirection
 * rebuilds the cell, forms the reciprocal vector h a* + k b* + l c* in direct components and maps
 * it through the frame matrix. It then normalizes the result and takes its azimuth and polar
 * angle. PlaneNormalAngles, HKLAxisAngles and the twin code call it only on copies of the cell.
 */
#include "crystallography/plane_normal.hpp"

#include <cmath>

#include "core/angle_functions.hpp"
#include "core/tensor_ops.hpp"
#include "crystallography/lattice_vectors.hpp"
#include "crystallography/unit_cell.hpp"

namespace kelvara::crystallography {

using core::ArcCosine;

namespace {

// A lattice vector scaled to unit length (unchanged when its length is 0).
Tensor1 Unit(const CrystalData& cell, Tensor1 p) {
    // The length comes from the cell parameters, not from the stored g.
    const Extended length = LatticeLength(cell, p);
    if (length > 0)
        for (auto& e : p.v)
            e /= length;
    return p;
}

// Components along a, b, c of the reciprocal vector h a* + k b* + l c*.
Tensor1 ReciprocalVector(const CrystalData& cell, Extended h, Extended k, Extended l) {
    Tensor1 r;
    for (int i = 1; i <= 3; ++i)
        r(i) = h * cell.ra_vec(i) + k * cell.rb_vec(i) + l * cell.rc_vec(i);
    return r;
}

} // namespace

Tensor2 CrystalFrameMatrix(const CrystalData& cell) {
    const Tensor1 e1{{1, 0, 0}}, e2{{0, 1, 0}}, e3{{0, 0, 1}};
    Tensor1 X, Y, Z;
    switch (cell.AxisSetting) {
    case 1:
        X = Unit(cell, cell.ra_vec);
        Y = Unit(cell, e2);
        // Each pair of chosen axes is perpendicular by construction (a with b*, a* with b, b* with
        // c). The third axis is their cross product, normalized again.
        Z = Unit(cell, LatticeCross(cell, X, Y));
        break;
    case 2:
        Y = Unit(cell, cell.rb_vec);
        Z = Unit(cell, e3);
        X = Unit(cell, LatticeCross(cell, Y, Z));
        break;
    default:
        X = Unit(cell, e1);
        Y = Unit(cell, cell.rb_vec);
        Z = Unit(cell, LatticeCross(cell, X, Y));
    }
    const Tensor1* axes[3] = {&X, &Y, &Z};
    const Tensor1* basis[3] = {&e1, &e2, &e3};
    Tensor2 M;
    for (int i = 1; i <= 3; ++i)
        for (int j = 1; j <= 3; ++j)
            M(i, j) = LatticeDot(cell, *basis[j - 1], *axes[i - 1]);
    return M;
}

bool PlaneNormalDirection(CrystalData& cell, Extended h, Extended k, Extended l, Tensor2& frame,
                          Tensor1& normal, Extended& phi, Extended& psi) {
    BuildCrystalData(cell);
    frame = CrystalFrameMatrix(cell);
    // The frame matrix works on direct-basis components, which is why the reciprocal vector is
    // first written along a, b, c.
    normal = core::MatVec3(frame, ReciprocalVector(cell, h, k, l));
    phi = psi = 0;
    // The normal is zero for (0 0 0), and also for a cell that is not valid because its f and
    // reciprocal vectors are then zero.
    if (core::Norm3(normal) == 0) return false;
    core::Normalize3(normal);
    const Extended nx = normal(1), ny = normal(2);
    // The squared threshold 1e-15 corresponds to an in-plane part of about 3e-8.
    if (nx * nx + ny * ny > 1e-15L) {
        phi = ArcCosine(nx / std::sqrt(nx * nx + ny * ny));
        // ArcCosine covers [0, pi], and the sign of ny extends the range to (-pi, pi]. Example: n
        // = (0, -1, 0) gives arccos 0 = pi/2, then -pi/2.
        if (ny < 0) phi = -phi;
    }
    psi = ArcCosine(normal(3));
    return true;
}

bool PlaneNormalAngles(const CrystalData& cell, Extended h, Extended k, Extended l, Extended& phi,
                       Extended& psi) {
    // PlaneNormalDirection rebuilds the cell it is given, so it works on this copy to keep the
    // caller's cell const.
    CrystalData copy = cell;
    Tensor2 frame;
    Tensor1 normal;
    return PlaneNormalDirection(copy, h, k, l, frame, normal, phi, psi);
}

bool HKLAxisAngles(CrystalData cell, Extended h, Extended k, Extended l, Extended& toA,
                   Extended& toC) {
    BuildCrystalData(cell);
    const Tensor1 r = ReciprocalVector(cell, h, k, l);
    // Only the direction counts for the angle, so a positive multiple of (0, 0, 1) in lattice
    // components stands for the c axis.
    toC = LatticeAngle(cell, Tensor1{{0, 0, cell.c_vec(3)}}, r);
    // The c component of r is dropped, keeping r(1) a + r(2) b. It is compared with a multiple of
    // a.
    toA = LatticeAngle(cell, Tensor1{{cell.a_vec(1), 0, 0}}, Tensor1{{r(1), r(2), 0}});
    // The angles are computed even when r has zero length, and both are then 0.
    return LatticeLength(cell, r) > 0;
}

} // namespace kelvara::crystallography
