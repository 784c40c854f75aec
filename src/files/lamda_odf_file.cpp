/*
 * Writes the fibre ODF text for one sample direction and one reflection. Variants maps each of the
 * 24 index variants of hkl to its plane normal angles once. LamdaODFText then walks lambda over
 * steps + 1 points, and for each variant PointAt gives the diffraction orientation and the ODF
 * value there. The layout decides between two forms: every variant in columns with a closing sum
 * row, or only points inside the 0 to 90 degree region, one per line.
 */
#include "files/lamda_odf_file.hpp"

#include <array>
#include <vector>

#include "core/angle_functions.hpp"
#include "core/number_format.hpp"
#include "crystallography/diffraction_orientation.hpp"
#include "crystallography/plane_normal.hpp"
#include "crystallography/symmetry_operators.hpp"
#include "texture/odf_store.hpp"

namespace kelvara::files {

namespace {

using core::FormatWidth;
using core::RadToDeg;

constexpr int VariantCount = 24;
// The edge sits 1e-9 degrees above 90, so an angle that exceeds 90 only by a rounding error of the
// degree conversion still counts as inside.
constexpr Extended RegionEdge = 90 + 1e-9L;

struct Variant {
    hklarray hkl;
    bool hasNormal = false;
    Extended psi_c = 0, phi_c = 0;
};

std::array<Variant, VariantCount> Variants(const CrystalData& cell, const hklarray& hkl) {
    std::array<Variant, VariantCount> out;
    for (int v = 0; v < VariantCount; ++v) {
        Variant& x = out[static_cast<std::size_t>(v)];
        // ApplyHKLVariant numbers its variants from 1, hence v + 1.
        x.hkl = crystallography::ApplyHKLVariant(v + 1, hkl);
        x.hasNormal = crystallography::PlaneNormalAngles(cell, x.hkl(1), x.hkl(2), x.hkl(3),
                                                         x.phi_c, x.psi_c);
    }
    return out;
}

// Angles in degrees and the ODF value of one orientation on a fibre.
struct FibrePoint {
    Extended phi1 = 0, PHI = 0, phi2 = 0, value = 0;
};

FibrePoint PointAt(const OrientationsRec& record, const Variant& v, Extended psi_s, Extended phi_s,
                   Extended lambda) {
    // A variant without a plane normal yields zero angles and value. The all-variants layout
    // writes this point and adds 0 to the variant's sum.
    if (!v.hasNormal) return {};
    const EulerAnglesRec g =
        crystallography::DiffractionOrientation(psi_s, phi_s, v.psi_c, v.phi_c, lambda);
    return {RadToDeg(g.phi1), RadToDeg(g.phi), RadToDeg(g.phi2),
            texture::ODFValue(record, g.phi1, g.phi, g.phi2)};
}

std::string Group(const FibrePoint& p) {
    return FormatWidth(p.phi1, 7, 2) + '\t' + FormatWidth(p.PHI, 7, 2) + '\t' +
           FormatWidth(p.phi2, 7, 2) + '\t' + FormatWidth(p.value, 7, 2) + '\t';
}

Extended Lambda(int c, int steps) {
    return 2 * core::Pi * c / steps;
}

} // namespace

std::string LamdaODFText(const OrientationsRec& record, Extended psi_s, Extended phi_s,
                         const hklarray& hkl, int steps, LamdaLayout layout) {
    // A steps value below 1 becomes 1, so Lambda never divides by zero.
    if (steps < 1) steps = 1;
    const auto variants = Variants(record.Cryst, hkl);
    std::string text;
    if (layout == LamdaLayout::AllVariants) {
        text = "lamda\t";
        for (const Variant& v : variants)
            text += FormatWidth(v.hkl(1), 2, 0) + FormatWidth(v.hkl(2), 2, 0) +
                    FormatWidth(v.hkl(3), 2, 0) + "\t \t \t \t";
        text += '\n';
    }
    std::vector<Extended> sums(VariantCount, 0);
    for (int c = 0; c <= steps; ++c) {
        const Extended lambda = Lambda(c, steps);
        if (layout == LamdaLayout::AllVariants) text += FormatWidth(RadToDeg(lambda), 7, 2) + '\t';
        for (int v = 0; v < VariantCount; ++v) {
            const Variant& variant = variants[static_cast<std::size_t>(v)];
            const FibrePoint p = PointAt(record, variant, psi_s, phi_s, lambda);
            if (layout == LamdaLayout::AllVariants) {
                text += Group(p);
                // Sums are collected only in the all-variants layout, and each sum includes both
                // lambda 0 and lambda 2 pi.
                sums[static_cast<std::size_t>(v)] += p.value;
            } else if (variant.hasNormal && p.phi1 <= RegionEdge && p.PHI <= RegionEdge &&
                       p.phi2 <= RegionEdge) {
                text += Group(p) + '\n';
            }
        }
        if (layout == LamdaLayout::AllVariants) text += '\n';
    }
    if (layout == LamdaLayout::AllVariants) {
        text += "sum\t";
        for (Extended s : sums)
            text += FormatWidth(s, 7, 1) + "\t \t \t \t";
        text += '\n';
    }
    return text;
}

} // namespace kelvara::files
