/*
 * Loads a random orientation set as weighted grains. The WTS file is read into a scratch record,
 * and its grain lists are cut to the first n entries. Each weight is then replaced by the target
 * record's ODF value at that grain. The target's GOrient is assigned only at the end, so every
 * refusal leaves it as it was.
 */
#include "texture/random_orientations_reader.hpp"

#include "texture/odf_store.hpp"
#include "texture/wts_reader.hpp"

namespace kelvara::texture {

namespace {

std::string Refusal(const std::string& fileName, const std::string& reason) {
    return "Random orientation file " + fileName + " not read: " + reason + ".";
}

void Truncate(DataVector& v, std::size_t n) {
    if (v.size() > n) v.SetLength(n);
}

} // namespace

std::string ReadRandomOrientations(OrientationsRec& record, const std::string& fileName, int n) {
    if (n < 1) return Refusal(fileName, "the number of orientations must be at least 1");
    OrientationsRec scratch;
    // When the reader gives a detail, it is reported in place of its general reason.
    if (const ODFReadResult read = ReadWTSFile(fileName, scratch); !read.Succeeded())
        return Refusal(fileName, !read.detail.empty() ? read.detail : read.reason);
    GrainOrientations grains = scratch.GOrient;
    const std::size_t count = static_cast<std::size_t>(n);
    // A short set would silently average over grains at (0, 0, 0).
    if (grains.phi1.size() < count)
        return Refusal(fileName, "it holds " + std::to_string(grains.phi1.size()) +
                                     " orientations, " + std::to_string(n) + " are needed");
    // All four lists are cut to n; a list that is already no longer than n is left as it is.
    for (DataVector* v : {&grains.phi1, &grains.phi, &grains.phi2, &grains.weight})
        Truncate(*v, count);
    // The ODF is sampled at the grain angles as the WTS reader stored them.
    for (std::size_t j = 0; j < count; ++j)
        grains.weight[j] = ODFValue(record, grains.phi1[j], grains.phi[j], grains.phi2[j]);
    record.GOrient = grains;
    return "";
}

} // namespace kelvara::texture
