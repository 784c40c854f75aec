// Pole figures computed from the ODF written as files: the popLA layout (.cpf) that
// Tarnwick reads, and the Helming layout (.hlm). Values are pole densities in m.r.d.
// times a scale (100 = 1 m.r.d.) in 4-character fields.
#pragma once

#include <string>

#include "core/declare.hpp"
#include "texture/odf_pole_figure.hpp"

namespace kelvara::files {

// Largest number a 4-character field holds.
inline constexpr long PoleFigureFieldLimit = 9999;

// How the densities fit their fields: `perMRD` is the number written for 1 m.r.d.
// (100, or less when the largest density would overrun 9999; then `scaled`); below 1
// m.r.d. = 1 the largest values cannot fit at all and are written as 9999 (`clipped`).
struct PoleFigureScale {
    long perMRD = 100;
    bool scaled = false;
    bool clipped = false;
};
PoleFigureScale ScaleForFields(const texture::ODFPoleFigure& pf);

// The number written for ring r, azimuth k.
long ScaledDensity(const texture::ODFPoleFigure& pf, const PoleFigureScale& scale, int ring,
                   int azimuth);

// The reflection field (5 characters) of the header: "(111)" for indices 0..9, the
// indices joined otherwise ("1-12", cut to 5 characters).
std::string ReflectionField(const hklarray& hkl);

// The full popLA layout: the title "pole figure generated from ODF" (with ", 1 m.r.d. =
// N" when scaled and ", clipped at 9999" when clipped) + " max=" largest/mean (3
// decimals) + " m.r.d"; the header with the reflection, 5-degree steps, chi up to 90,
// phi up to 360, the codes 1 1 1 2 3, the scale and a background 0; per ring chi = 0
// .. 90 four lines of a blank and 18 values, the fourth closed by "   0"; a final
// empty line.
std::string PopLAPoleFigureText(const texture::ODFPoleFigure& pf, const hklarray& hkl);

// The Helming layout: no title or header; per ring chi = 0 .. 90 seven lines of a
// blank and 10 values, one line of a blank and 2 (phi = 0 .. 355 in order), then an
// empty line.
std::string HelmingPoleFigureText(const texture::ODFPoleFigure& pf);

} // namespace kelvara::files
