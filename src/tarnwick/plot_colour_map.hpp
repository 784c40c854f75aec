// The colour maps of the pole figure plot: from a position on the scale (0 at its
// low end, 1 at its high end) to a colour.
#pragma once

#include "core/declare.hpp"
#include "tarnwick/pf_var.hpp"

namespace kelvara::tarnwick {

// Colour of step c (0..1023) of the scale: 0 blue, 256 cyan, 512 green, 768 yellow,
// 1023 red; c outside the range is clamped.
TColor PoleFigureColor(int c);

// The colour maps of an intensity figure: the blue-cyan-green-yellow-red scale, and
// two whose lightness rises evenly, so that equal steps of m.r.d. look equal and the
// picture survives printing in grey: a viridis-like one (dark blue through green to
// yellow) and greys (light for low values, dark for high ones).
enum class ColourMap { Rainbow, Viridis, Greyscale };

// Colour of map `map` at position f (0..1) of the scale.
TColor MapColor(ColourMap map, Extended f);

// Colour of a signed difference at position f (0..1) of a range centred on 0: blue
// (f = 0, most negative) through white (f = 1/2, no difference) to red (f = 1); the
// two arms are straight lines in RGB of equal length, so equal |differences| of either
// sign are equally strong.
TColor DivergingColor(Extended f);

} // namespace kelvara::tarnwick
