/*
 * Ties the packed constants v[1..21] to a changed constant n by the groups of its symmetry class.
 * Each group lists constants that share one value up to a sign. TieToComponent copies n's value,
 * with those signs, to every constant of n's group. It then recomputes C66, and for class 0 also
 * C44 and C55. Last, it zeroes the class's zero components. Classes 7 to 10 have no groups but
 * still get their zero components set.
 */
#include "elasticity/symmetry_ties.hpp"

#include <array>
#include <span>

#include "core/tensor_pack.hpp"
#include "elasticity/symmetry_classes.hpp"

namespace kelvara::elasticity {

namespace {

using namespace core::voigt;

// A constant of a group of tied constants: value = sign x the group's value.
struct Member {
    // Packed index 1..21 of the constant.
    int n;
    int sign;
};
using Group = std::span<const Member>;

constexpr Member kNormal3[] = {{C11, 1}, {C22, 1}, {C33, 1}};
constexpr Member kOff3[] = {{C12, 1}, {C13, 1}, {C23, 1}};
constexpr Member kShear3[] = {{C44, 1}, {C55, 1}, {C66, 1}};
constexpr Member kNormal2[] = {{C11, 1}, {C22, 1}};
constexpr Member kOff2[] = {{C13, 1}, {C23, 1}};
constexpr Member kShear2[] = {{C44, 1}, {C55, 1}};
// Sign -1 marks a constant equal to the negative of the group's value.
constexpr Member kC16[] = {{C16, 1}, {C26, -1}};
constexpr Member kC14[] = {{C14, 1}, {C24, -1}, {C56, 1}};
constexpr Member kC15[] = {{C15, 1}, {C25, -1}, {C46, -1}};

constexpr Group kIsotropic[] = {kNormal3, kOff3};
constexpr Group kCubic[] = {kNormal3, kOff3, kShear3};
constexpr Group kUniaxial[] = {kNormal2, kOff2, kShear2};
constexpr Group kTetragonal2[] = {kNormal2, kOff2, kShear2, kC16};
constexpr Group kTrigonal1[] = {kNormal2, kOff2, kShear2, kC14};
constexpr Group kTrigonal2[] = {kNormal2, kOff2, kShear2, kC14, kC15};

// Indexed by class. Within each class the groups are disjoint, so n lies in at most one of them.
constexpr std::array<std::span<const Group>, SymmetryClassCount> kGroups = {
    kIsotropic, kCubic, kUniaxial, kUniaxial, kTetragonal2, kTrigonal1, kTrigonal2, {}, {}, {}, {}};

// Classes whose C66 follows from C11 and C12.
bool DerivesC66(int cls) {
    return cls == 0 || cls == 2 || cls == 5 || cls == 6;
}

} // namespace

void TieToComponent(Extended* v, int n, int cls) {
    if (cls < 0 || cls >= SymmetryClassCount) return;
    for (const Group group : kGroups[cls])
        for (const Member& m : group)
            if (m.n == n) {
                // Turns v[n] back into the group's value. Example: for the group (C14, +1) (C24,
                // -1) (C56, +1) with n = C24 and v[C24] = 5, value is -5, so C14 = -5, C24 = 5 and
                // C56 = -5.
                const Extended value = v[n] * m.sign;
                for (const Member& other : group)
                    v[other.n] = value * other.sign;
            }
    // Runs after the ties, so C11 and C12 already carry their tied values.
    if (DerivesC66(cls)) v[C66] = (v[C11] - v[C12]) / 2;
    // Must follow the C66 line, which it copies.
    if (cls == 0) v[C44] = v[C55] = v[C66];
    for (int zero : ZeroComponents(cls))
        v[zero] = 0;
}

} // namespace kelvara::elasticity
