// The 21 single-crystal constant fields C11 ... C66 and the rules of the eleven
// crystal symmetry classes for them: which constants are free (editable), derived
// or zero, and which fields are recomputed when a field is left. Everything here
// works on plain texts and values, so that the window only copies texts in and out.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/declare.hpp"

namespace kelvara::elasticity {

constexpr int CijCount = 21;
constexpr int CrystalClassCount = 11; // 0 "isotropic" ... 10 "triclinic"

// Texts of the 21 fields indexed by their element of the packed vector (1..21);
// index 0 is unused.
using CijTexts = std::array<std::string, CijCount + 1>;

// Element (1..21) of the packed vector that holds the constant Cmn, Voigt indices
// m, n in 1..6 (either order); 0 for indices out of range.
int CijElement(int m, int n);

// Element of the constant written as two Voigt digits (11 -> C11 -> 1, 46 -> C46 -> 10).
int CijElementOf(int voigtPair);

// Field name "C11" ... "C66" of element 1..21 (empty for any other number).
std::string_view CijFieldName(int element);

// The elements in the order in which the fields are read: C11, C12, C13, C14, C15,
// C16, C22, C23, ..., C56, C66 (upper triangle of the Voigt matrix row by row).
const std::array<int, CijCount>& CijFieldOrder();

enum class CijRole {
    Free,    // enabled field
    Derived, // disabled, follows from free constants
    Zero,    // disabled, always 0
};

// Role of each constant (index = element 1..21, index 0 Zero) in crystal class cls;
// a class outside 0..10 is treated as triclinic (everything free).
std::array<CijRole, CijCount + 1> CijFieldRoles(int cls);

// An equality between two constants of a class: target = sign * source. The free
// constant is the source; the relation holds either way round.
struct CijEquality {
    int target = 0;
    int source = 0;
    int sign = 1;
};

// The equalities of class cls (the derived constants that copy or negate another
// one). The derived constants C66 = (C11 - C12)/2 of classes 0, 2, 5 and 6 are not
// equalities and are not listed.
std::vector<CijEquality> CijEqualities(int cls);

enum class CijRule {
    Copy,           // target := text of sourceA as it stands
    HalfDifference, // target := HalfDifference(sourceA, sourceB)
    Negate,         // target := -(sourceA), 2 decimals (at most 6 significant digits)
};

struct CijDerivation {
    int target = 0;
    CijRule rule = CijRule::Copy;
    int sourceA = 0;
    int sourceB = 0;
};

// The fields recomputed, in this order, when the field `element` is left (or Enter
// is pressed in it) while class cls is selected; empty when nothing follows.
std::vector<CijDerivation> CijExitRules(int element, int cls);

// (A - B)/2 in fixed notation with 4 decimals, right-aligned in 8 characters
// (C66 = (C11 - C12)/2 of the isotropic, hexagonal and trigonal classes). A text that
// does not read counts with the value of its leading numeric part.
std::string HalfDifference(std::string_view a, std::string_view b);

// Applies CijExitRules(element, cls) to the texts. A computed rule whose source text
// is not a number gives the message "Not a valid input for C14 !" (with that field's
// name) and leaves every text as it was.
std::optional<std::string> ApplyCijExitRules(int element, int cls, CijTexts& texts);

// Sets the texts of the zero constants of class cls to "0" (free and derived
// constants keep their texts), as on a change of the crystal class.
void ApplyCijZeroTexts(int cls, CijTexts& texts);

// The message for a field whose text is not a number: "Not a valid input for C25 !".
std::string CijInvalidInputMessage(int element);

} // namespace kelvara::elasticity
