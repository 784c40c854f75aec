// One worksheet row of "Calc DEC", in three pieces that need no window: the row's
// "h k l [model code [a b c]]" cell read, the stress factors (or DECs) of its
// reflection and direction computed, and the texts of its result cells.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "core/declare.hpp"
#include "core/direction.hpp"
#include "core/stress_factors.hpp"

namespace kelvara::mainform {

// Text of a result cell whose model gives no value for the row.
inline constexpr const char* NotAvailableText = "n/a";

// The reflection cell: three numbers h k l, then optionally the row's own model code
// (a whole number) and the grain's axes a b c.
struct ReflectionCell {
    std::array<Extended, 3> hkl{};
    Integer code = 0;                              // the row's code, else the selected one
    std::array<std::optional<Extended>, 3> axes{}; // words 5 to 7 that are numbers
    // The grain shape counts as given when word 7, the axis c, is a number; axes
    // without c give no shape, and the row keeps the window's.
    bool ShapeGiven() const { return axes[2].has_value(); }
    // The row's grain shape: when given, `window` with each axis the cell names
    // replaced; otherwise `window` itself.
    EllipsoidAxisLength Shape(const EllipsoidAxisLength& window) const;
};

// Nothing when one of h, k, l is missing or no number; the model code is
// `selectedCode` unless word 4 is a whole number.
std::optional<ReflectionCell> ParseReflectionCell(std::string_view text, Integer selectedCode);

// What the click does for every row alike.
struct RowSettings {
    Integer intervals = 0; // integration intervals of the fibre
    bool useODF = false;   // weight by the ODF in use
    bool useFij = true;    // stress factors (else the DECs S1, 1/2 S2)
    Extended odfMean = 1;  // the ODF's mean intensity, 1 m.r.d.
};

enum class RowStatus {
    Calculated,      // the values hold (or `available` says the model gives none)
    BadGrainShape,   // the row's axes form no ellipsoid; message says why
    NoLatticePlanes, // h k l = 0 0 0
    NoIntervals,     // fewer than one integration interval; message says so
};

struct RowResult {
    RowStatus status = RowStatus::Calculated;
    bool available = true;         // false: the model has no value here (message says why)
    std::string message;           // for a status other than Calculated, or !available
    core::StressFactorColumns F{}; // worksheet columns F11..F12 (useFij), 1/GPa
    Extended s1 = 0, s2 = 0;       // DECs S1 and 1/2 S2, 1/GPa
    Extended intensity = 1;        // the fibre's mean ODF in m.r.d. (1 without texture)
};

// The stress factors of one row from the record `setUp` as CalcInit leaves it (phase,
// aggregate, the window's grain shape with its Eshelby tensors, texture) and left
// untouched: the row's sample direction, reflection and grain shape (the
// cell's, with its own Eshelby tensors, else the window's) go into a copy of its own,
// then the compliance of the model `cell.code` and from it the stress factors: with
// texture those of the ODF-weighted mean along the fibre, without those of the
// untextured DECs along the direction. A row's result does not depend on the rows
// computed before it.
RowResult CalcRowFactors(const OrientationsRec& setUp, const ReflectionCell& cell,
                         const core::Direction& direction, const RowSettings& settings);

// The texts of a row's result cells: 1000 x each factor (1/GPa -> 1e-6/MPa) with 6
// decimals, "n/a" where the model gives none; the intensity with 2 decimals.
struct RowTexts {
    std::array<std::string, 6> F; // F11 F22 F33 F23 F13 F12
    std::string s1, s2;           // S1, 1/2 S2
    std::string intensity;        // I(ODF)
};
RowTexts FormatRowResult(const RowResult& row);

} // namespace kelvara::mainform
