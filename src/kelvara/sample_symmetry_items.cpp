/*
 * Reads the sample-symmetry table in both directions: the item texts in list order, the class of a
 * list index, and the list index of a class.
 */
#include "kelvara/sample_symmetry_items.hpp"

namespace kelvara::mainform {

std::vector<std::string> SampleSymmetryTexts() {
    std::vector<std::string> texts;
    for (const SampleSymmetryItem& item : SampleSymmetryItems)
        texts.emplace_back(item.text);
    return texts;
}

// Any index outside the table, such as -1 for no selection, gives isotropic.
Integer SampleClassOfItem(int index) {
    if (index < 0 || index >= static_cast<int>(SampleSymmetryItems.size()))
        return core::symmetry::Isotropic;
    return SampleSymmetryItems[static_cast<std::size_t>(index)].symmetryClass;
}

// The first item with the class is returned.
std::optional<int> ItemOfSampleClass(Integer symmetryClass) {
    for (std::size_t i = 0; i < SampleSymmetryItems.size(); ++i)
        if (SampleSymmetryItems[i].symmetryClass == symmetryClass) return static_cast<int>(i);
    return std::nullopt;
}

} // namespace kelvara::mainform
