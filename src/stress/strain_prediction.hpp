// Forward calculation of lattice spacings from given stress tensors: every stress set
// of the worksheet's result rows is applied to the measurements carrying its label,
// d_calc = d0 * (1 + 1e-6 * sum F_ij sigma_ij + eps0).
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "core/declare.hpp"
#include "stress/worksheet_rows.hpp"

namespace kelvara::stress {

struct StrainPredictionSettings {
    bool subtractEps0 = false;
    // Parse errors already pending when the calculation starts (the error code of the
    // settings' number of integration intervals); they count like a bad row.
    int initialPendingErrors = 0;
};

struct StrainPrediction {
    std::vector<std::pair<int, Extended>> dCalc; // grid row and predicted spacing
    std::vector<int> eps0Reset;                  // rows whose unreadable eps0 cell becomes "0"
    std::string message;                         // why the calculation stopped early
    std::string status;                          // last progress text; empty when cleared
    bool decsRead = false;                       // DEC layout: S1, 1/2 S2 of the last row read
    Extended lastS1 = 0, lastS2 = 0;
    bool directionSet = false; // measurement direction of the last row read, radians
    PolarAnglesRec direction;
};

// The text of a predicted spacing as written to the d_calc column.
std::string FormatPredictedSpacing(Extended d);

// Predicts d_calc for the measurement block (rows while psi holds a number) from the
// stress sets in rows 1, 2, ... (label in "##", stresses in MPa); ends at the first
// stress set without a label. Without a stress set in row 1, and for a stress set whose
// label no measurement carries, the message says so.
StrainPrediction PredictStrains(const WorksheetTexts& sheet,
                                const StrainPredictionSettings& settings);

} // namespace kelvara::stress
