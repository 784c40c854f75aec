// The items of the sample-symmetry selector and the sample class (SYMMETRY) of each:
// the one mapping between the list and the class, read in both directions. The number
// in brackets is the number of independent elastic constants of the class.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "core/declare.hpp"
#include "core/symmetry_class.hpp"

namespace kelvara::mainform {

struct SampleSymmetryItem {
    const char* text;
    Integer symmetryClass;
};

inline constexpr std::array<SampleSymmetryItem, 5> SampleSymmetryItems = {{
    {"ISOTROPIC   (2)", core::symmetry::Isotropic},
    {"TRANSVERSAL ISO.  (5)", core::symmetry::Hexagonal}, // about Z
    {"ORTHORHOMBIC (9)", core::symmetry::Orthorhombic},
    {"MONOCLINIC (13)", core::symmetry::MonoclinicDiadZ},
    {"TRICLINIC    (21)", core::symmetry::Triclinic},
}};

// The item texts in list order.
std::vector<std::string> SampleSymmetryTexts();

// The class of item `index`; isotropic when no item is selected.
Integer SampleClassOfItem(int index);

// The item of a sample class; none for a class without an item.
std::optional<int> ItemOfSampleClass(Integer symmetryClass);

} // namespace kelvara::mainform
