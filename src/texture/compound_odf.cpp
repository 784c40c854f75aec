/*
 * Keeps copies of the working ODF and later averages them into a compound ODF. KeepSingleODF
 * copies the first ODFNUMP values of record.ODF into one of five SingleODFs slots.
 * BuildCompoundODF averages those slots with the given weights, each divided by their sum, and
 * writes the mean into a fresh array that replaces record.ODF. Every input and store check runs
 * before anything is written, so a refusal leaves the record as it was. Slots must be filled
 * before the build, while ODFNUMP stays the same.
 */
#include "texture/compound_odf.hpp"

#include <algorithm>

#include "texture/odf_store.hpp"

namespace kelvara::texture {

namespace {

CompoundResult Refuse(CompoundStatus status, std::string message) {
    return {status, std::move(message)};
}

} // namespace

bool KeepSingleODF(OrientationsRec& record, int slot) {
    if (slot < 0 || slot >= MaxSingleODFs || record.ODFNUMP < 1 || !HasODFArrays(record))
        return false;
    const auto n = static_cast<std::size_t>(record.ODFNUMP);
    DataVector copy(n);
    // Only the first ODFNUMP values are copied, and the slot's size is exactly that count; the
    // build later checks slot sizes against it.
    std::copy(record.ODF.begin(), record.ODF.begin() + n, copy.begin());
    record.SingleODFs[static_cast<std::size_t>(slot)] = copy;
    return true;
}

CompoundResult BuildCompoundODF(OrientationsRec& record, const std::vector<Extended>& weights) {
    // Weights past the fifth are ignored: seven weights give five rows.
    const std::size_t rows = std::min<std::size_t>(weights.size(), MaxSingleODFs);
    if (rows == 0) return Refuse(CompoundStatus::NoSingles, "No single ODF is loaded.");
    Extended sum = 0;
    for (std::size_t r = 0; r < rows; ++r) {
        if (weights[r] < 0)
            return Refuse(CompoundStatus::NegativeWeight,
                          "Weight " + std::to_string(r + 1) +
                              " is negative: the compound ODF takes weights of 0 and above.");
        sum += weights[r];
    }
    // The negated test also refuses a NaN sum. With no negative weights, the sum is 0 only when
    // every weight is 0.
    if (!(sum > 0))
        return Refuse(CompoundStatus::ZeroSum,
                      "The weights sum to 0: give at least one single ODF a weight above 0.");
    if (record.ODFNUMP < 1 || !HasODFArrays(record))
        return Refuse(CompoundStatus::NoStore,
                      "No ODF is loaded: load the single ODFs again before the compound ODF "
                      "is calculated.");
    const auto n = static_cast<std::size_t>(record.ODFNUMP);
    // The averaging loop reads indices below n in every used slot, so a shorter slot is refused
    // here rather than read out of range.
    for (std::size_t r = 0; r < rows; ++r)
        if (record.SingleODFs[r].size() < n)
            return Refuse(CompoundStatus::MissingSingle,
                          "Single ODF " + std::to_string(r + 1) +
                              " does not cover the grid of the loaded ODF: load it again.");

    DataVector mean(record.ODF.size());
    // The whole old array is copied first, so entries at and beyond ODFNUMP keep their values.
    // With weights {1, 3} and slot values 2 and 6, the mean is 2·1/4 + 6·3/4 = 5.
    std::copy(record.ODF.begin(), record.ODF.end(), mean.begin());
    for (std::size_t p = 0; p < n; ++p) {
        Extended value = 0;
        for (std::size_t r = 0; r < rows; ++r)
            value += record.SingleODFs[r][p] * weights[r] / sum;
        mean[p] = value;
    }
    // Element 0 and the slots without a weight stay 0.
    DataVector kept(MaxSingleODFs + 1);
    for (std::size_t r = 0; r < rows; ++r)
        kept[r + 1] = weights[r];
    record.ODF = mean;
    record.ODFWeight = kept;
    return {};
}

} // namespace kelvara::texture
