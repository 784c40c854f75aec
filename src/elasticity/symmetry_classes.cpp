/*
 * Keeps packed elastic constants consistent with one of eleven symmetry classes, numbered 0 to 10.
 * For each class the tables list the independent components and the components forced to zero.
 * SymmetrizeCijkl is called after component n changes. It rewrites the components tied to n, then
 * zeroes the class's zero list, so a Newton step on one independent component leaves the whole
 * vector in the class. SymmetrizeTensor applies this for all 21 elements to a full tensor.
 */
#include "elasticity/symmetry_classes.hpp"

#include <array>

#include "core/tensor_pack.hpp"

namespace kelvara::elasticity {

namespace {

using namespace core::voigt;

// Independent components per class.
constexpr int kIsotropic[] = {C11, C12};
constexpr int kCubic[] = {C11, C12, C66};
constexpr int kHexagonal[] = {C11, C12, C13, C55, C33};
constexpr int kTetragonal1[] = {C11, C12, C13, C66, C55, C33};
constexpr int kTetragonal2[] = {C11, C16, C12, C13, C66, C55, C33};
constexpr int kTrigonal1[] = {C11, C12, C14, C13, C55, C33};
constexpr int kTrigonal2[] = {C11, C15, C12, C14, C13, C55, C33};
constexpr int kOrthorhombic[] = {C11, C12, C13, C66, C55, C22, C23, C44, C33};
constexpr int kMonoclinic1[] = {C11, C15, C12, C13, C66, C46, C55, C25, C35, C22, C23, C44, C33};
constexpr int kMonoclinic2[] = {C11, C16, C12, C13, C66, C26, C36, C55, C45, C22, C23, C44, C33};
// Triclinic treats all 21 elements as independent, and its zero list is empty.
constexpr int kTriclinic[] = {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11,
                              12, 13, 14, 15, 16, 17, 18, 19, 20, 21};
// Indexed by class number; the order must match the case numbers used in ApplyMainRelations and
// SymmetrizeCijkl.
constexpr std::array<std::span<const int>, SymmetryClassCount> kIndependent = {
    kIsotropic, kCubic,        kHexagonal,   kTetragonal1, kTetragonal2, kTrigonal1,
    kTrigonal2, kOrthorhombic, kMonoclinic1, kMonoclinic2, kTriclinic};

// Zero constants per class. The 12 coupling constants tie a normal component to a
// shear, or two different shears.
constexpr int kCoupling[] = {C14, C15, C16, C24, C25, C26, C34, C35, C36, C45, C46, C56};
constexpr int kZeroTetragonal2[] = {C14, C15, C24, C25, C34, C35, C36, C45, C46, C56};
constexpr int kZeroTrigonal1[] = {C15, C16, C25, C26, C34, C35, C36, C45, C46};
constexpr int kZeroTrigonal2[] = {C16, C26, C34, C35, C36, C45};
constexpr int kZeroMonoclinic1[] = {C14, C16, C24, C26, C34, C36, C45, C56};
constexpr int kZeroMonoclinic2[] = {C14, C15, C24, C25, C34, C35, C46, C56};
// Classes 0 to 3 and 7 zero all 12 couplings; the triclinic class zeroes nothing.
constexpr std::array<std::span<const int>, SymmetryClassCount> kZero = {kCoupling,
                                                                        kCoupling,
                                                                        kCoupling,
                                                                        kCoupling,
                                                                        kZeroTetragonal2,
                                                                        kZeroTrigonal1,
                                                                        kZeroTrigonal2,
                                                                        kCoupling,
                                                                        kZeroMonoclinic1,
                                                                        kZeroMonoclinic2,
                                                                        {}};

// For a class outside 0 to 10, both component lists come back empty and SymmetrizeCijkl changes
// nothing.
bool ValidClass(int cls) {
    return cls >= 0 && cls < SymmetryClassCount;
}

// For example, C11, C22 and C33 of 240, 250 and 260 each become 250; averaging equal values leaves
// them unchanged.
template <std::size_t N> void Average(Extended* v, const int (&members)[N]) {
    Extended sum = 0;
    for (int m : members)
        sum += v[m];
    const Extended mean = sum / static_cast<Extended>(N);
    for (int m : members)
        v[m] = mean;
}

// Relations tied to the normal constants and the shears (n = 1, 4, 6, 7).
void ApplyMainRelations(Extended* v, int cls) {
    switch (cls) {
    case 0:
        Average(v, {C11, C22, C33});
        Average(v, {C12, C13, C23});
        // Isotropy ties every shear to C11 and C12: C11 = 250 and C12 = 150 give C44 = C55 = C66 =
        // 50.
        v[C66] = (v[C11] - v[C12]) / 2;
        v[C55] = v[C44] = v[C66];
        break;
    case 1:
        Average(v, {C11, C22, C33});
        Average(v, {C12, C13, C23});
        Average(v, {C44, C55, C66});
        break;
    // Hexagonal averages first, so C66 is derived from the averaged C11 and the unchanged C12.
    case 2:
        Average(v, {C11, C22});
        Average(v, {C13, C23});
        Average(v, {C44, C55});
        v[C66] = (v[C11] - v[C12]) / 2;
        break;
    case 3:
    case 4:
        Average(v, {C11, C22});
        Average(v, {C13, C23});
        Average(v, {C44, C55});
        break;
    // Trigonal copies C11 into C22 instead of averaging them, so the C11 just set wins.
    case 5:
    case 6:
        v[C66] = (v[C11] - v[C12]) / 2;
        v[C22] = v[C11];
        Average(v, {C13, C23});
        Average(v, {C44, C55});
        break;
    default:
        break;
    }
}

} // namespace

std::span<const int> IndependentComponents(int cls) {
    if (!ValidClass(cls)) return {};
    return kIndependent[cls];
}

std::span<const int> ZeroComponents(int cls) {
    if (!ValidClass(cls)) return {};
    return kZero[cls];
}

void SymmetrizeCijkl(Extended* v, int n, int cls) {
    if (!ValidClass(cls)) return;
    // Only a change of C11, C12, C13 or C66 triggers the main relations. C16, C15 and C14 drive
    // the sign-linked couplings of classes 4, 5 and 6. Any other n only re-zeroes.
    switch (n) {
    case C11:
    case C12:
    case C13:
    case C66:
        ApplyMainRelations(v, cls);
        break;
    case C16:
        if (cls == 4) v[C26] = -v[C16];
        break;
    case C15:
        if (cls == 6) {
            v[C25] = -v[C15];
            v[C46] = v[C25];
        }
        break;
    case C14:
        if (cls == 5 || cls == 6) {
            v[C24] = -v[C14];
            v[C56] = v[C14];
        }
        break;
    default:
        break;
    }
    // Runs for every n, so even a change to a component with no relations clears the class's zero
    // components.
    for (int m : kZero[cls])
        v[m] = 0;
}

void SymmetrizeCijkl(FloatVec& v, int n, int cls) {
    SymmetrizeCijkl(v.v.data(), n, cls);
}

void SymmetrizeTensor(Tensor4& t, int cls) {
    FloatVec v = core::PackCijkl(t);
    // Passing every element number from 1 to 21 triggers each relation of the class at least once.
    for (int n = 1; n <= 21; ++n)
        SymmetrizeCijkl(v, n, cls);
    t = core::ExpandCijkl(v);
}

} // namespace kelvara::elasticity
