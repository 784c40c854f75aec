// Symmetry operator pairs that map the 5-degree Euler grid onto itself, and the grid
// source of every point of the full grid inside a box of Euler space.
//
// An equivalent g' = C g S (crystal operator C, sample operator S) of a grid point lies
// on a grid point again exactly when the pair acts on the Bunge angles as
//   phi1' = s1 phi1 + a1,  PHI' = PHI or 180 - PHI,  phi2' = s2 phi2 + a2  (mod 360)
// with signs s1, s2 and shifts a1, a2 that are multiples of 5 degrees: turns about the
// sample Z and crystal Z axes and diads perpendicular to them. Such a pair copies grid
// values without any interpolation; pairs such as the cubic 3-fold axes move a grid
// point between grid points.
#pragma once

#include <memory>
#include <vector>

#include "core/declare.hpp"
#include "texture/region_search.hpp"

namespace kelvara::texture {

// A pair that maps the grid onto itself, as a map of grid indices.
struct GridMap {
    int s1 = 1, a1 = 0;   // i1' = s1 i1 + a1 (mod 72)
    bool flipPHI = false; // iP' = 36 - iP
    int s2 = 1, a2 = 0;   // i2' = s2 i2 + a2 (mod 72)
};

// The grid-preserving pairs of the crystal class (set A) and the sample class, in the
// order of the equivalent search (sample operator outer, crystal operator inner);
// the identity comes first. Each pair is recognised from the Euler angles of its
// equivalents of a few orientations off the grid.
std::vector<GridMap> GridMaps(Integer crystalClass, Integer sampleClass);

// Where the value of one grid point comes from.
struct GridSource {
    enum Kind { None, Exact, Interpolated } kind = None;
    int index = -1;                       // Exact: flat index of a grid point in the box
    Extended phi1 = 0, PHI = 0, phi2 = 0; // Interpolated: an equivalent in the box (degrees)
};

// The box phi1 0..M1, PHI 0..MP, phi2 0..M2 (degrees) and the symmetry of one ODF file.
class BoxSources {
public:
    BoxSources(Integer crystalClass, Integer sampleClass, Extended M1, Extended MP, Extended M2);

    // The first grid-preserving equivalent of grid point (i1, iP, i2) inside the box;
    // where none is, the first equivalent inside the box of the full search
    // (crystallography::EquivalentInRegion), exact when it lies on a grid point.
    GridSource Source(int i1, int iP, int i2) const;

    // Trilinear interpolation of the store's box values at the equivalent of an
    // interpolated source, with cells and fractions kept inside the box.
    Extended Interpolate(const OrientationsRec& record, const GridSource& s) const;

private:
    bool InBox(int i1, int iP, int i2) const {
        return i1 <= last1_ && iP <= lastP_ && i2 <= last2_;
    }

    RegionSearch search_;
    int last1_, lastP_, last2_;
    std::vector<GridMap> maps_;
};

// Source of every point of the full grid for one symmetry and box.
struct ExpansionSources {
    explicit ExpansionSources(const BoxSources& b) : box(b) {}
    BoxSources box;
    std::vector<int> code; // per GridIndex: >= 0 exact source, -1 none,
                           // -2 - k the k-th interpolated source
    std::vector<GridSource> interpolated;
};

// The sources of one symmetry and box, computed once and kept for later loads: they
// depend on these five numbers only. Safe to call from several threads.
std::shared_ptr<const ExpansionSources> CachedExpansionSources(Integer crystalClass,
                                                               Integer sampleClass, Extended M1,
                                                               Extended MP, Extended M2);

} // namespace kelvara::texture
