/*
 * Writes pole figures as fixed-width text. ScaleForFields chooses how many units stand for 1
 * m.r.d. so that the largest density fits a 4-character field. ScaledDensity applies that scale
 * and caps each value at 9999. ValueLine joins a run of these values for one ring. The popLA and
 * Helming writers build their text ring by ring from such lines, so both layouts share one scale.
 */
#include "files/pole_figure_output.hpp"

#include <algorithm>
#include <cmath>

#include "core/number_format.hpp"

namespace kelvara::files {

namespace {

using texture::PoleFigureAzimuths;
using texture::PoleFigureRings;

constexpr int FieldWidth = 4;

// A blank and the values of ring r from azimuth `first` on, `count` of them.
std::string ValueLine(const texture::ODFPoleFigure& pf, const PoleFigureScale& scale, int ring,
                      int first, int count) {
    std::string line = " ";
    for (int k = first; k < first + count; ++k)
        line += core::FormatIntWidth(ScaledDensity(pf, scale, ring, k), FieldWidth);
    return line;
}

} // namespace

PoleFigureScale ScaleForFields(const texture::ODFPoleFigure& pf) {
    PoleFigureScale s;
    // A non-positive mean keeps the default of 100 per m.r.d. and avoids dividing by it.
    if (pf.mean <= 0) return s;
    const Extended largest = pf.largest / pf.mean; // m.r.d.
    // With largest/mean = 50, 5000 ≤ 9999, so 100 stays. With 150, perMRD = floor(9999/150) = 66,
    // and the peak is written as 9900.
    if (std::llround(largest * 100) <= PoleFigureFieldLimit) return s;
    s.scaled = true;
    s.perMRD = static_cast<long>(std::floor(PoleFigureFieldLimit / largest));
    // With largest/mean = 20000, floor(0.49995) = 0, so the scale is forced up to 1. ScaledDensity
    // then writes the 20000 peak as 9999.
    if (s.perMRD < 1) {
        s.perMRD = 1;
        s.clipped = true;
    }
    return s;
}

long ScaledDensity(const texture::ODFPoleFigure& pf, const PoleFigureScale& scale, int ring,
                   int azimuth) {
    const long v = std::lround(pf.MRD(ring, azimuth) * scale.perMRD);
    return std::min(v, PoleFigureFieldLimit);
}

std::string ReflectionField(const hklarray& hkl) {
    long index[3];
    bool digits = true;
    for (int i = 0; i < 3; ++i) {
        // Indices are rounded to whole numbers. For (1, -1, 2) the -1 fails the 0..9 test, so the
        // field is "1-12" padded to "1-12 ".
        index[i] = std::lround(hkl(i + 1));
        digits = digits && index[i] >= 0 && index[i] <= 9;
    }
    std::string joined;
    for (long v : index)
        joined += std::to_string(v);
    if (digits) return "(" + joined + ")";
    // Pads a short join with blanks, or cuts a longer one, to exactly 5 characters.
    joined.resize(5, ' ');
    return joined;
}

std::string PopLAPoleFigureText(const texture::ODFPoleFigure& pf, const hklarray& hkl) {
    const PoleFigureScale scale = ScaleForFields(pf);
    std::string title = "pole figure generated from ODF";
    if (scale.scaled) title += ", 1 m.r.d. = " + std::to_string(scale.perMRD);
    if (scale.clipped) title += ", clipped at 9999";
    const Extended ratio = pf.mean > 0 ? pf.largest / pf.mean : 0;
    title += " max=" + core::FloatToStrF(ratio, core::FloatFormat::Fixed, 6, 3) + " m.r.d";
    std::string text = title + '\n' + ReflectionField(hkl) + "  5.0" + core::FormatWidth(90, 5, 1) +
                       "  5.0" + core::FormatWidth(360, 5, 1) + " 1 1 1 2 3" +
                       core::FormatIntWidth(scale.perMRD, 5) + "    0\n";
    // 4 lines of 18 values give the 72 azimuths of a ring, 0 to 355 in 5-degree steps. The Helming
    // writer below reaches the same 72 as 7 × 10 + 2.
    for (int r = 0; r < PoleFigureRings; ++r)
        for (int line = 0; line < 4; ++line)
            text += ValueLine(pf, scale, r, 18 * line, 18) + (line == 3 ? "   0\n" : "\n");
    return text + '\n';
}

std::string HelmingPoleFigureText(const texture::ODFPoleFigure& pf) {
    const PoleFigureScale scale = ScaleForFields(pf);
    std::string text;
    for (int r = 0; r < PoleFigureRings; ++r) {
        for (int line = 0; line < 7; ++line)
            text += ValueLine(pf, scale, r, 10 * line, 10) + '\n';
        text += ValueLine(pf, scale, r, 70, 2) + "\n\n";
    }
    return text;
}

} // namespace kelvara::files
