// What the sin^2(psi) plot shows of one dataset of the worksheet: the measured
// lattice spacings d with their uncertainties against sin^2(psi), one series per
// azimuth phi, the points of positive and negative tilt told apart (a difference
// between the two branches - psi-splitting - shows shear stresses sig_13, sig_23),
// and the spacings d_calc of the last stress fit with the residuals d - d_calc.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/declare.hpp"
#include "forms/text_grid.hpp"

namespace kelvara::mainform {

struct Sin2PsiPoint {
    int row = 0;                   // worksheet row of the measurement
    Extended psi = 0;              // tilt, degrees
    Extended sin2psi = 0;          // sin^2(psi)
    Extended d = 0, dSigma = 0;    // measured spacing and its uncertainty (unit of d)
    std::optional<Extended> dCalc; // back-calculated spacing, when the row holds one
};

// The measurements of one azimuth, in worksheet order.
struct Sin2PsiSeries {
    Extended phi = 0; // degrees
    std::vector<Sin2PsiPoint> points;
};

struct Sin2PsiPlotData {
    std::string label;                 // dataset label ("#" column)
    std::vector<Sin2PsiSeries> series; // by increasing phi
};

// The dataset of worksheet row `row`: every data row with exactly that row's label
// text whose phi, psi and d read as numbers (the others are not plotted). An empty
// label, or a row outside the data, gives the first dataset of the worksheet; a
// worksheet without measurements gives no series.
Sin2PsiPlotData Sin2PsiDataOfRow(const forms::TextGrid& worksheet, int row);

} // namespace kelvara::mainform
