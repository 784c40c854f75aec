/*
 * Turns the per-class tables of single-crystal elastic constants into what the constant fields
 * need: a role for each of the 21 fields, the equalities between fields, and the rules run when a
 * field is left. Every table is written in two-digit Voigt notation (46 for C46). CijElementOf
 * converts each entry to an element 1..21 of the packed vector, which indexes CijTexts, the roles
 * array and the names. Only ApplyCijExitRules and ApplyCijZeroTexts change texts; the other
 * functions answer queries.
 */
#include "elasticity/cij_fields.hpp"

#include <initializer_list>

#include "core/number_format.hpp"
#include "core/number_parse.hpp"
#include "core/tensor_pack.hpp"

namespace kelvara::elasticity {

namespace {

// The twelve coupling constants between normal and shear components and between
// different shear components; zero in every class of orthorhombic or higher symmetry.
const std::vector<int> Couplings = {14, 15, 16, 24, 25, 26, 34, 35, 36, 45, 46, 56};

// Voigt digits of the constants a class lets the user edit and of those fixed at zero; a constant
// in neither list is derived.
struct ClassTable {
    std::vector<int> free;
    std::vector<int> zero;
};

// Free and zero constants of the crystal classes (Voigt digits); everything else is
// derived. After Nye, Physical Properties of Crystals (1957), Table of elastic
// stiffnesses, in the axis settings of this program.
const ClassTable& ClassOf(int cls) {
    static const ClassTable tables[CrystalClassCount] = {
        {{11, 12}, Couplings},                                                    // isotropic
        {{11, 12, 44}, Couplings},                                                // cubic
        {{11, 12, 13, 33, 44}, Couplings},                                        // hexagonal
        {{11, 12, 13, 33, 44, 66}, Couplings},                                    // tetragonal1
        {{11, 12, 13, 16, 33, 44, 66}, {14, 15, 24, 25, 34, 35, 36, 45, 46, 56}}, // tetragonal2
        {{11, 12, 13, 14, 33, 44}, {15, 16, 25, 26, 34, 35, 36, 45, 46}},         // trigonal1
        {{11, 12, 13, 14, 15, 33, 44}, {16, 26, 34, 35, 36, 45}},                 // trigonal2
        {{11, 12, 13, 22, 23, 33, 44, 55, 66}, Couplings},                        // orthorhombic
        {{11, 12, 13, 22, 23, 33, 44, 55, 66, 15, 25, 35, 46},
         {14, 16, 24, 26, 34, 36, 45, 56}}, // monoclinic1, diad along y
        {{11, 12, 13, 22, 23, 33, 44, 55, 66, 16, 26, 36, 45},
         {14, 15, 24, 25, 34, 35, 46, 56}}, // monoclinic2, diad along z
        {{11, 12, 13, 14, 15, 16, 22, 23, 24, 25, 26, 33, 34, 35, 36, 44, 45, 46, 55, 56, 66},
         {}}, // triclinic
    };
    // A class outside 0..10 falls back to the last table, triclinic, where all 21 constants are
    // free.
    return tables[(cls >= 0 && cls < CrystalClassCount) ? cls : CrystalClassCount - 1];
}

// One exit rule in Voigt digits; b is 0 for rules with a single source.
struct Rule {
    int target;
    CijRule rule;
    int a;
    int b;
};

// Keeps the order of the rules, which ApplyCijExitRules follows; an absent second source becomes
// element 0.
std::vector<CijDerivation> ToDerivations(std::initializer_list<Rule> rules) {
    std::vector<CijDerivation> out;
    for (const Rule& r : rules)
        out.push_back(
            {CijElementOf(r.target), r.rule, CijElementOf(r.a), r.b != 0 ? CijElementOf(r.b) : 0});
    return out;
}

bool In(int cls, std::initializer_list<int> classes) {
    for (int c : classes)
        if (c == cls) return true;
    return false;
}

constexpr CijRule Copy = CijRule::Copy;
constexpr CijRule Half = CijRule::HalfDifference;
constexpr CijRule Negate = CijRule::Negate;

} // namespace

// Returns 0 for any index outside 1..6, so callers can pass unchecked numbers; Cmn and Cnm give
// the same element.
int CijElement(int m, int n) {
    if (m < 1 || m > 6 || n < 1 || n > 6) return 0;
    const auto& p = core::VoigtPairTable[m - 1];
    const auto& q = core::VoigtPairTable[n - 1];
    return core::CijklElement(p[0], p[1], q[0], q[1]);
}

// Splits the two digits: 46 gives m = 4, n = 6. A number whose digits are not both in 1..6, such
// as 0 or 70, gives 0.
int CijElementOf(int voigtPair) {
    return CijElement(voigtPair / 10, voigtPair % 10);
}

std::string_view CijFieldName(int element) {
    static constexpr std::string_view names[CijCount + 1] = {
        "",    "C11", "C16", "C15", "C12", "C14", "C13", "C66", "C56", "C26", "C46",
        "C36", "C55", "C25", "C45", "C35", "C22", "C24", "C23", "C44", "C34", "C33"};
    // names[n] is the constant held in element n, so the list follows the packed layout, not
    // reading order.
    return (element >= 1 && element <= CijCount) ? names[element] : std::string_view{};
}

const std::array<int, CijCount>& CijFieldOrder() {
    // Built once on first call; m runs over rows and k from the diagonal rightwards, giving 6 + 5
    // + 4 + 3 + 2 + 1 = 21 entries, exactly the array size.
    static const std::array<int, CijCount> order = [] {
        std::array<int, CijCount> o{};
        int n = 0;
        for (int m = 1; m <= 6; ++m)
            for (int k = m; k <= 6; ++k)
                o[n++] = CijElement(m, k);
        return o;
    }();
    return order;
}

std::array<CijRole, CijCount + 1> CijFieldRoles(int cls) {
    std::array<CijRole, CijCount + 1> roles;
    // Everything starts as Derived; the class table then marks the free constants and after them
    // the zero ones, so a constant in both lists would end as Zero.
    roles.fill(CijRole::Derived);
    roles[0] = CijRole::Zero;
    const ClassTable& t = ClassOf(cls);
    for (int f : t.free)
        roles[CijElementOf(f)] = CijRole::Free;
    for (int z : t.zero)
        roles[CijElementOf(z)] = CijRole::Zero;
    return roles;
}

std::vector<CijEquality> CijEqualities(int cls) {
    struct Eq {
        int target, source, sign;
    };
    // Per class, in Voigt digits: target = sign * source.
    static const std::vector<Eq> tables[CrystalClassCount] = {
        {{22, 11, 1}, {33, 11, 1}, {13, 12, 1}, {23, 12, 1}, {44, 66, 1}, {55, 66, 1}},
        {{22, 11, 1}, {33, 11, 1}, {13, 12, 1}, {23, 12, 1}, {55, 44, 1}, {66, 44, 1}},
        {{22, 11, 1}, {23, 13, 1}, {55, 44, 1}},
        {{22, 11, 1}, {23, 13, 1}, {55, 44, 1}},
        {{22, 11, 1}, {23, 13, 1}, {55, 44, 1}, {26, 16, -1}},
        {{22, 11, 1}, {23, 13, 1}, {55, 44, 1}, {24, 14, -1}, {56, 14, 1}},
        {{22, 11, 1},
         {23, 13, 1},
         {55, 44, 1},
         {24, 14, -1},
         {56, 14, 1},
         {25, 15, -1},
         {46, 25, 1}},
        {},
        {},
        {},
        {}};
    std::vector<CijEquality> out;
    // An out-of-range class gives no equalities here instead of the triclinic entry, which is
    // empty as well.
    if (cls < 0 || cls >= CrystalClassCount) return out;
    // Entries keep table order; in the last trigonal entry C46 takes C25 as its source, and an
    // earlier entry ties C25 to C15.
    for (const Eq& e : tables[cls])
        out.push_back({CijElementOf(e.target), CijElementOf(e.source), e.sign});
    return out;
}

std::vector<CijDerivation> CijExitRules(int element, int cls) {
    // Cases are elements of the field being left, not Voigt digits: 1 is C11, 4 C12, 6 C13, 19
    // C44, 5 C14, 3 C15, 2 C16. Any other field, or a class not handled under its case, ends in an
    // empty list.
    switch (element) {
    case 1: // C11
        if (cls == 0)
            return ToDerivations({{22, Copy, 11, 0}, {33, Copy, 11, 0}, {66, Half, 11, 12}});
        if (cls == 1) return ToDerivations({{22, Copy, 11, 0}, {33, Copy, 11, 0}});
        if (In(cls, {2, 5, 6})) return ToDerivations({{22, Copy, 11, 0}, {66, Half, 11, 12}});
        if (In(cls, {3, 4})) return ToDerivations({{22, Copy, 11, 0}});
        break;
    case 4: // C12
        // Order matters: C66 is set to (C11 - C12)/2 first, and C44 and C55 then copy that new C66
        // text, because each rule reads the results of the earlier ones.
        if (cls == 0)
            return ToDerivations({{13, Copy, 12, 0},
                                  {23, Copy, 12, 0},
                                  {66, Half, 11, 12},
                                  {44, Copy, 66, 0},
                                  {55, Copy, 66, 0}});
        if (cls == 1) return ToDerivations({{23, Copy, 12, 0}, {13, Copy, 12, 0}});
        if (In(cls, {2, 5, 6})) return ToDerivations({{66, Half, 11, 12}});
        break;
    case 6: // C13
        if (cls >= 0 && cls <= 6) return ToDerivations({{23, Copy, 13, 0}});
        break;
    case 19: // C44
        if (cls == 1) return ToDerivations({{55, Copy, 44, 0}, {66, Copy, 44, 0}});
        if (In(cls, {0, 2, 3, 4, 5, 6})) return ToDerivations({{55, Copy, 44, 0}});
        break;
    case 5: // C14
        if (In(cls, {5, 6})) return ToDerivations({{24, Negate, 14, 0}, {56, Copy, 14, 0}});
        break;
    case 3: // C15
        // C25 is negated first, so the copy into C46 takes the new C25, that is -C15.
        if (cls == 6) return ToDerivations({{25, Negate, 15, 0}, {46, Copy, 25, 0}});
        break;
    case 2: // C16
        if (cls == 4) return ToDerivations({{26, Negate, 16, 0}});
        break;
    default:
        break;
    }
    return {};
}

std::string HalfDifference(std::string_view a, std::string_view b) {
    Extended va = 0, vb = 0;
    core::ParseNumber(a, va);
    core::ParseNumber(b, vb);
    // The return of ParseNumber is not checked; va and vb start at 0. With a = "250" and b = "150"
    // the result is 50 written with four decimals.
    return core::FormatWidth((va - vb) / 2, 8, 4);
}

std::string CijInvalidInputMessage(int element) {
    return "Not a valid input for " + std::string(CijFieldName(element)) + " !";
}

std::optional<std::string> ApplyCijExitRules(int element, int cls, CijTexts& texts) {
    // Works on a copy, so a failing rule returns before any text changes; later rules read the
    // targets written by earlier ones.
    CijTexts result = texts;
    for (const CijDerivation& d : CijExitRules(element, cls)) {
        switch (d.rule) {
        case CijRule::Copy:
            // Copy moves the text as typed, without parsing or reformatting it.
            result[d.target] = result[d.sourceA];
            break;
        case CijRule::HalfDifference:
        case CijRule::Negate: {
            Extended va = 0;
            // A nonzero return from ParseNumber counts as a text that is not a number; the message
            // names the source field, not the target.
            if (core::ParseNumber(result[d.sourceA], va) != 0)
                return CijInvalidInputMessage(d.sourceA);
            if (d.rule == CijRule::Negate) {
                result[d.target] = core::FloatToStrF(-va, core::FloatFormat::Fixed, 6, 2);
                break;
            }
            Extended vb = 0;
            if (core::ParseNumber(result[d.sourceB], vb) != 0)
                return CijInvalidInputMessage(d.sourceB);
            // Both sources were checked just above, so HalfDifference only sees texts that read as
            // numbers.
            result[d.target] = HalfDifference(result[d.sourceA], result[d.sourceB]);
            break;
        }
        }
    }
    // Reached only when every rule succeeded.
    texts = result;
    return std::nullopt;
}

void ApplyCijZeroTexts(int cls, CijTexts& texts) {
    const auto roles = CijFieldRoles(cls);
    for (int n = 1; n <= CijCount; ++n)
        if (roles[n] == CijRole::Zero) texts[n].assign(1, '0');
}

} // namespace kelvara::elasticity
