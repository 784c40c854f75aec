/*
 * Holds the fixed rotation tables of the crystal and sample symmetry classes and the 24 signed hkl
 * permutations. CrystalOperators and SampleOperators map a class number to a span over a prefix of
 * one of these static arrays. This is how the cyclic subgroups (3-fold, 4-fold) are taken: each is
 * listed first in its table. HKLVariants is generated at compile time from three index orders and
 * two sign tables, and ApplyHKLVariant multiplies one of them into a reflection. Reordering any
 * table changes both the order in which searches visit the equivalents and the subgroups the class
 * prefixes select.
 */
#include "crystallography/symmetry_operators.hpp"

namespace kelvara::crystallography {

namespace {

// sin 60 degrees to full extended precision, so that the hexagonal operators are
// rotations to rounding accuracy.
constexpr Extended S60 = 0.866025403784438646763723170752936183L;

// Entries are given row by row, a11 a12 a13 first, in the order of Tensor2's storage.
constexpr Tensor2 M(Extended a11, Extended a12, Extended a13, Extended a21, Extended a22,
                    Extended a23, Extended a31, Extended a32, Extended a33) {
    return Tensor2{{a11, a12, a13, a21, a22, a23, a31, a32, a33}};
}

// The 3x3 matrix whose row i picks component perm[i] (1-based) of (h, k, l) with the
// sign sign[i].
constexpr Tensor2 SignedPermutation(std::array<int, 3> perm, std::array<int, 3> sign) {
    Tensor2 t;
    for (int i = 0; i < 3; ++i)
        t.v[i * 3 + (perm[i] - 1)] = sign[i];
    return t;
}

constexpr std::array<int, 3> kHKL{1, 2, 3}, kKLH{2, 3, 1}, kKHL{2, 1, 3};
// The order is: no minus sign, each single minus, the two-minus patterns, then all three minus.
constexpr std::array<std::array<int, 3>, 8> kSignsFirst{{{1, 1, 1},
                                                         {-1, 1, 1},
                                                         {1, -1, 1},
                                                         {1, 1, -1},
                                                         {1, -1, -1},
                                                         {-1, 1, -1},
                                                         {-1, -1, 1},
                                                         {-1, -1, -1}}};
// The permuted blocks list the two-minus patterns in the opposite order.
constexpr std::array<std::array<int, 3>, 8> kSignsPermuted{{{1, 1, 1},
                                                            {-1, 1, 1},
                                                            {1, -1, 1},
                                                            {1, 1, -1},
                                                            {-1, -1, 1},
                                                            {-1, 1, -1},
                                                            {1, -1, -1},
                                                            {-1, -1, -1}}};

// Block n (0, 1, 2) fills variants 8n + 1 to 8n + 8, one block per index order.
constexpr std::array<Tensor2, 24> MakeHKLVariants() {
    std::array<Tensor2, 24> t{};
    for (int n = 0; n < 8; ++n) {
        t[n] = SignedPermutation(kHKL, kSignsFirst[n]);
        t[8 + n] = SignedPermutation(kKLH, kSignsPermuted[n]);
        t[16 + n] = SignedPermutation(kKHL, kSignsPermuted[n]);
    }
    return t;
}

} // namespace

// The identity is first. Entries 1-4 are the diads along the axes. 5-8 swap X and Y, 9-12 map (x,
// y, z) to (y, z, x), and 13-16 map it to (z, x, y). 17-20 swap X and Z, and 21-24 swap Y and Z.
const std::array<Tensor2, 24> CubicOps{
    M(1, 0, 0, 0, 1, 0, 0, 0, 1),    M(-1, 0, 0, 0, 1, 0, 0, 0, -1),
    M(-1, 0, 0, 0, -1, 0, 0, 0, 1),  M(1, 0, 0, 0, -1, 0, 0, 0, -1),
    M(0, -1, 0, -1, 0, 0, 0, 0, -1), M(0, 1, 0, -1, 0, 0, 0, 0, 1),
    M(0, 1, 0, 1, 0, 0, 0, 0, -1),   M(0, -1, 0, 1, 0, 0, 0, 0, 1),
    M(0, 1, 0, 0, 0, 1, 1, 0, 0),    M(0, -1, 0, 0, 0, 1, -1, 0, 0),
    M(0, -1, 0, 0, 0, -1, 1, 0, 0),  M(0, 1, 0, 0, 0, -1, -1, 0, 0),
    M(0, 0, 1, 1, 0, 0, 0, 1, 0),    M(0, 0, -1, 1, 0, 0, 0, -1, 0),
    M(0, 0, -1, -1, 0, 0, 0, 1, 0),  M(0, 0, 1, -1, 0, 0, 0, -1, 0),
    M(0, 0, -1, 0, -1, 0, -1, 0, 0), M(0, 0, 1, 0, -1, 0, 1, 0, 0),
    M(0, 0, 1, 0, 1, 0, -1, 0, 0),   M(0, 0, -1, 0, 1, 0, 1, 0, 0),
    M(-1, 0, 0, 0, 0, -1, 0, -1, 0), M(1, 0, 0, 0, 0, -1, 0, 1, 0),
    M(1, 0, 0, 0, 0, 1, 0, -1, 0),   M(-1, 0, 0, 0, 0, 1, 0, 1, 0),
};

// Entries 1-6 are turns about Z by 0, 120, 240, 60, 180 and 300 degrees (cosines 1, -0.5, -0.5,
// 0.5, -1, 0.5). The first three therefore form the 3-fold group that class 6 takes as a prefix.
const std::array<Tensor2, 12> HexagonalOps{
    M(1, 0, 0, 0, 1, 0, 0, 0, 1),
    M(-0.5L, S60, 0, -S60, -0.5L, 0, 0, 0, 1),
    M(-0.5L, -S60, 0, S60, -0.5L, 0, 0, 0, 1),
    M(0.5L, S60, 0, -S60, 0.5L, 0, 0, 0, 1),
    M(-1, 0, 0, 0, -1, 0, 0, 0, 1),
    M(0.5L, -S60, 0, S60, 0.5L, 0, 0, 0, 1),
    M(-0.5L, -S60, 0, -S60, 0.5L, 0, 0, 0, -1), // diad at 120 degrees from X
    M(1, 0, 0, 0, -1, 0, 0, 0, -1),             // diad along X
    M(-0.5L, S60, 0, S60, 0.5L, 0, 0, 0, -1),   // diad at 60 degrees
    M(0.5L, S60, 0, S60, -0.5L, 0, 0, 0, -1),   // diad at 30 degrees
    M(-1, 0, 0, 0, 1, 0, 0, 0, -1),             // diad along Y
    M(0.5L, -S60, 0, -S60, -0.5L, 0, 0, 0, -1), // diad at 150 degrees
};

// The first four (identity, half turn and the two quarter turns about Z) form the 4-fold group
// that class 4 takes. The last four are diads perpendicular to Z.
const std::array<Tensor2, 8> TetragonalOps{
    M(1, 0, 0, 0, 1, 0, 0, 0, 1),  M(-1, 0, 0, 0, -1, 0, 0, 0, 1),  M(0, 1, 0, -1, 0, 0, 0, 0, 1),
    M(0, -1, 0, 1, 0, 0, 0, 0, 1), M(-1, 0, 0, 0, 1, 0, 0, 0, -1),  M(1, 0, 0, 0, -1, 0, 0, 0, -1),
    M(0, 1, 0, 1, 0, 0, 0, 0, -1), M(0, -1, 0, -1, 0, 0, 0, 0, -1),
};

// The identity, then the diads along Z, X and Y. This is also the crystal set of class 7, and its
// first entry alone is the identity used as the default.
const std::array<Tensor2, 4> OrthoSampleOps{
    M(1, 0, 0, 0, 1, 0, 0, 0, 1),
    M(-1, 0, 0, 0, -1, 0, 0, 0, 1),
    M(1, 0, 0, 0, -1, 0, 0, 0, -1),
    M(-1, 0, 0, 0, 1, 0, 0, 0, -1),
};

// The identity, then the half turn about Z.
const std::array<Tensor2, 2> TwofoldZOps{
    M(1, 0, 0, 0, 1, 0, 0, 0, 1),
    M(-1, 0, 0, 0, -1, 0, 0, 0, 1),
};

// The identity, then the half turn about Y.
const std::array<Tensor2, 2> TwofoldYOps{
    M(1, 0, 0, 0, 1, 0, 0, 0, 1),
    M(-1, 0, 0, 0, 1, 0, 0, 0, -1),
};

const std::array<Tensor2, 24> HKLVariants = MakeHKLVariants();

namespace {

// D3 with the diads along X, 60 and 120 degrees: HexagonalOps 1, 2, 3, 7, 8, 9 in
// table order.
const std::array<Tensor2, 6> TrigonalD3Ops{HexagonalOps[0], HexagonalOps[1], HexagonalOps[2],
                                           HexagonalOps[6], HexagonalOps[7], HexagonalOps[8]};

// count must not exceed N. Every call in this file passes at most the array size. The span points
// into static storage, so it stays valid for the life of the program.
template <std::size_t N>
std::span<const Tensor2> First(const std::array<Tensor2, N>& ops, std::size_t count) {
    return std::span<const Tensor2>(ops.data(), count);
}

} // namespace

std::span<const Tensor2> CrystalOperators(Integer crystalClass, OperatorSet set) {
    switch (crystalClass) {
    case 0:
        // Only class 0 depends on set: A gives the identity alone and B all 24 cubic operators.
        // Every other class ignores set.
        return set == OperatorSet::B ? First(CubicOps, 24) : First(CubicOps, 1);
    case 1:
        return First(CubicOps, 24);
    case 2:
        return First(HexagonalOps, 12);
    case 3:
        return First(TetragonalOps, 8);
    case 4:
        return First(TetragonalOps, 4);
    case 5:
        return First(TrigonalD3Ops, 6);
    case 6:
        return First(HexagonalOps, 3);
    case 7:
        return First(OrthoSampleOps, 4);
    case 8:
        return First(TwofoldYOps, 2);
    case 9:
        return First(TwofoldZOps, 2);
    // Class 10 (triclinic) and any unknown class get the identity alone.
    default:
        return First(CubicOps, 1);
    }
}

std::span<const Tensor2> SampleOperators(Integer sampleClass) {
    switch (sampleClass) {
    case 7:
        return First(OrthoSampleOps, 4);
    case 8:
        return First(TwofoldYOps, 2);
    case 9:
        return First(TwofoldZOps, 2);
    default:
        // The identity alone, the first entry of OrthoSampleOps.
        return First(OrthoSampleOps, 1);
    }
}

hklarray ApplyHKLVariant(int n, const hklarray& hkl) {
    // An out-of-range n, such as 0 or 25, returns hkl unchanged rather than failing.
    if (n < 1 || n > 24) return hkl;
    const Tensor2& p = HKLVariants[n - 1];
    hklarray r;
    for (int i = 1; i <= 3; ++i)
        r(i) = p(i, 1) * hkl(1) + p(i, 2) * hkl(2) + p(i, 3) * hkl(3);
    return r;
}

} // namespace kelvara::crystallography
