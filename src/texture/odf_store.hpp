// The ODF store of a calculation record: values of the orientation distribution on
// the full 5-degree grid of Bunge Euler angles phi1 0..360, PHI 0..180, phi2 0..360,
// and the lookups every texture-weighted calculation goes through.
//
// Grid point (i1, iP, i2) has the angles (5 i1, 5 iP, 5 i2) degrees and the flat index
// i1 * 2701 + iP * 73 + i2 (phi2 fastest). The edges 360 and 180 are points of their
// own, so the grid holds both 0 and 360. The arrays ODF, phi1, phi, phi2 have one more
// element than there are points; that last element is never used.
#pragma once

#include <cstddef>

#include "core/declare.hpp"

namespace kelvara::texture {

inline constexpr int ODFGridStep = 5; // degrees
inline constexpr int ODFn_phi1Full = 73;
inline constexpr int ODFn_phiFull = 37;
inline constexpr int ODFn_phi2Full = 73;
inline constexpr int ODFSectionSize = ODFn_phiFull * ODFn_phi2Full;  // 2701 points per phi1
inline constexpr int ODFGridPoints = ODFn_phi1Full * ODFSectionSize; // 197173
inline constexpr std::size_t ODFArrayLength = ODFGridPoints + 1;     // 197174

// Flat index of grid point (i1, iP, i2).
constexpr int GridIndex(int i1, int iP, int i2) {
    return i1 * ODFSectionSize + iP * ODFn_phi2Full + i2;
}

// Round half to even, as every mapping of angles onto the grid does.
Extended RoundHalfEven(Extended x);

// Index of the rounded point (a, b, c) degrees: each quotient by 5 rounded on its own.
long RoundedPointIndex(Extended phi1, Extended PHI, Extended phi2);

// True when the record holds arrays long enough for the full grid.
bool HasODFArrays(const OrientationsRec& record);

// Gives the record a store of its own: ODF, phi1, phi, phi2 of full length, values 0
// and every point's angles set to its grid angles. Other holders of the old arrays
// keep them. The arrays of stores that nobody holds any longer are used again, filled
// afresh; each array is written once.
void NewODFStore(OrientationsRec& record);

// Stores at grid point (i1, iP, i2) its own grid angles.
void SetGridAngles(OrientationsRec& record, int i1, int iP, int i2);

// Stores at every grid point its own grid angles.
void SetAllGridAngles(OrientationsRec& record);

// Grid counts ODFn_phi1, ODFn_phi, ODFn_phi2 of the box phi1 0..M1, PHI 0..MP,
// phi2 0..M2 (degrees): round(M / 5) + 1 each.
void SetBoxGridCounts(OrientationsRec& record, Extended M1, Extended MP, Extended M2);

// Limits and counts of a store that covers the full grid: maxphi1, maxphi, maxphi2 =
// 360, 180, 360 and ODFn_phi1, ODFn_phi, ODFn_phi2 = 73, 37, 73.
void SetFullGridLimits(OrientationsRec& record);

// Trilinear interpolation of the stored values at (phi1, PHI, phi2) in degrees,
// with the clamping of the upper edges; the fractions come from the stored angles of
// the bounding points. Used directly only while a store is being built, when the
// record does not yet say that it holds an ODF. The store must be of full length.
Extended InterpolateODF(const OrientationsRec& record, Extended phi1, Extended PHI, Extended phi2);

// The same in the precision Real (Extended or double: the double one serves the hot
// loop along an ODF fibre and agrees with the extended one to rounding). It is
// ClampToStore, then CellAt(...).At(...) of the clamped angles.
template <class Real>
Real InterpolateODFAs(const OrientationsRec& record, Real phi1, Real PHI, Real phi2);
extern template double InterpolateODFAs<double>(const OrientationsRec&, double, double, double);

// The stored values and angles of one grid cell (for points that share a cell, such
// as the nodes of one piece of an ODF fibre): f[k][e] at the corner k = 00, 01, 10, 11
// of (phi1, PHI) and the lower/upper phi2 edge e; the stored angles that the fractions
// of the trilinear interpolation come from.
template <class Real> struct ODFCell {
    Real f[4][2];
    Real a2[4][2]; // phi2 at both ends of each corner's phi2 edge
    Real aP[2][2]; // PHI at both ends of the PHI edges at phi1 lower, upper
    Real a1[2];    // phi1 at both ends of the phi1 edge
    // Trilinear value at angles (degrees) inside or next to the cell.
    Real At(Real phi1, Real PHI, Real phi2) const;
};

// The angle changes of InterpolateODF at the upper edges (an angle on the largest one
// present, or at 360, 180) applied to (phi1, PHI, phi2) in degrees.
template <class Real>
void ClampToStore(const OrientationsRec& record, Real& phi1, Real& PHI, Real& phi2);

// Lower grid indices of the cell that InterpolateODF uses for the clamped angles
// (degrees).
struct ODFCellIndex {
    int i1, iP, i2;
    bool operator==(const ODFCellIndex&) const = default;
};
template <class Real> ODFCellIndex CellOf(Real phi1, Real PHI, Real phi2);

// The values and stored angles of that cell in a full store.
template <class Real> ODFCell<Real> CellAt(const OrientationsRec& record, ODFCellIndex index);

extern template ODFCell<double> CellAt<double>(const OrientationsRec&, ODFCellIndex);

// Defined here, for the loop over the nodes of a fibre that calls them for every node.

namespace odf_store_detail {

// Fraction of the way from lower to upper; 0 when the two stored angles coincide.
// Stored angles one grid step apart (the usual case) take a product instead of the
// slow extended-precision division.
template <class Real> inline Real Fraction(Real angle, Real lower, Real upper) {
    const Real span = upper - lower;
    if (span == ODFGridStep) return (angle - lower) * (Real(1) / ODFGridStep);
    return span == 0 ? Real(0) : (angle - lower) / span;
}

template <class Real> inline int CellIndex(Real angle, int lastCell) {
    int i = static_cast<int>(angle / ODFGridStep); // truncation toward zero
    if (i < 0) return 0;
    return i > lastCell ? lastCell : i;
}

} // namespace odf_store_detail

// The largest angles present, as ClampToStore compares with them, in the precision Real
// (kept by loops that clamp many angles of one store).
template <class Real> struct StoreLimits {
    Real phi1, PHI, phi2;
    explicit StoreLimits(const OrientationsRec& record)
        : phi1(Real(record.maxphi1)), PHI(Real(record.maxphi)), phi2(Real(record.maxphi2)) {}
};

template <class Real>
inline void ClampToStore(const StoreLimits<Real>& limits, Real& phi1, Real& PHI, Real& phi2) {
    // An angle exactly on the largest angle present lies in the cell below it.
    if (phi1 == limits.phi1) phi1 = limits.phi1 - Real(1e-5);
    if (PHI == limits.PHI) PHI = limits.PHI - Real(1e-5);
    if (phi2 == limits.phi2) phi2 = limits.phi2 - Real(1e-5);
    if (phi1 >= 360) phi1 = Real(359.9999L);
    if (PHI >= 180) PHI = Real(179.9999L);
    if (phi2 >= 360) phi2 = Real(359.9999L);
}

template <class Real>
inline void ClampToStore(const OrientationsRec& record, Real& phi1, Real& PHI, Real& phi2) {
    ClampToStore(StoreLimits<Real>(record), phi1, PHI, phi2);
}

template <class Real> inline ODFCellIndex CellOf(Real phi1, Real PHI, Real phi2) {
    using odf_store_detail::CellIndex;
    return {CellIndex<Real>(phi1, ODFn_phi1Full - 2), CellIndex<Real>(PHI, ODFn_phiFull - 2),
            CellIndex<Real>(phi2, ODFn_phi2Full - 2)};
}

template <class Real> inline Real ODFCell<Real>::At(Real phi1, Real PHI, Real phi2) const {
    using odf_store_detail::Fraction;
    Real v[4];
    for (int k = 0; k < 4; ++k) {
        const Real t = Fraction<Real>(phi2, a2[k][0], a2[k][1]);
        v[k] = f[k][0] + t * (f[k][1] - f[k][0]);
    }
    const Real tP0 = Fraction<Real>(PHI, aP[0][0], aP[0][1]);
    const Real v0 = v[0] + tP0 * (v[1] - v[0]);
    const Real tP1 = Fraction<Real>(PHI, aP[1][0], aP[1][1]);
    const Real v1 = v[2] + tP1 * (v[3] - v[2]);
    const Real t1 = Fraction<Real>(phi1, a1[0], a1[1]);
    return v0 + t1 * (v1 - v0);
}

// The ODF at the orientation (phi1, PHI, phi2) in radians: 1 when the record holds no
// ODF in use (ODFNUMP < 1, UseODF false or no full store), otherwise the interpolated
// value. Angles outside [0, 2 pi] x [0, pi] x [0, 2 pi] are first taken to the
// equivalent Euler triple inside that range. NaN angles give NaN. No allocation.
Extended ODFValue(const OrientationsRec& record, Extended phi1, Extended PHI, Extended phi2);

// The value stored at the grid point (phi1, PHI, phi2) in degrees: a negative angle
// gets one period added, an angle beyond its range loses one period; index
// round(phi1 / 5 * 2701) + round(PHI / 5 * 73) + round(phi2 / 5), each term rounded on
// its own, so meant for grid angles. 0 when the index lies outside the store.
Extended ODFGridValue(const OrientationsRec& record, Extended phi1, Extended PHI, Extended phi2);

} // namespace kelvara::texture
