/*
 * Builds the text of a grain list from the orientation arrays. The text is a fixed four-line
 * header that states n, then one TAB-separated line for each of the first n grains: the three
 * Bunge angles converted from radians to degrees, then the weight.
 */
#include "files/grain_list_file.hpp"

#include "core/angle_functions.hpp"
#include "core/number_format.hpp"

namespace kelvara::files {

std::string GrainListText(const GrainOrientations& grains, int n) {
    using core::FormatWidth;
    using core::RadToDeg;
    std::string text = "popla style WTS file, random grain orientations #=" + std::to_string(n) +
                       ", weights taken from ODF\nBunge angles\nfor all crystal symmetries\n"
                       "phi1   PHI   phi2   weight\n";
    // Reserves 32 characters per grain. A grain line is at least 31 characters when no value
    // outgrows its width: three 7-wide angles, a 6-wide weight and four separators.
    text.reserve(text.size() + static_cast<std::size_t>(n) * 32);
    for (int g = 0; g < n; ++g) {
        const auto i = static_cast<std::size_t>(g);
        text += FormatWidth(RadToDeg(grains.phi1[i]), 7, 2) + '\t' +
                FormatWidth(RadToDeg(grains.phi[i]), 7, 2) + '\t' +
                FormatWidth(RadToDeg(grains.phi2[i]), 7, 2) + '\t' +
                FormatWidth(grains.weight[i], 6, 4) + '\n';
    }
    return text;
}

} // namespace kelvara::files
