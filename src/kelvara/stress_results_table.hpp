// The results of "Calc Stress" at a glance: one row per dataset with the six stresses
// and their uncertainties (MPa), d0 and its uncertainty (unit of d), chi-square, the
// number of measurements n, of fitted parameters p and the reduced chi-square
// chi^2 / (n - p), which is near 1 when the uncertainties of d describe the scatter,
// then the parameters held fixed and what the results were computed with.
// The same table goes to the clipboard (TAB-separated) and to CSV files.
#pragma once

#include <string>
#include <vector>

#include "forms/text_grid.hpp"
#include "stress/iso_stress_fit.hpp"

namespace kelvara::mainform {

// Titles with units, in column order (column 0 is the row number).
const std::vector<std::string>& StressResultTitles();

// What the results were computed with, repeated in every row after the components
// held fixed: the phase, the grain-interaction model and the ODF file ("none").
struct StressResultContext {
    std::string phase, model, odf;
};

// Sizes the table to its titles and the datasets and fills it as the worksheet's
// result cells (a fixed parameter marked "fixed" in its +/- column, an ill-determined
// dataset without results); a reduced chi-square without degrees of freedom is "n/a".
void FillStressResultGrid(forms::TextGrid& table,
                          const std::vector<stress::StressDatasetResult>& datasets,
                          const StressResultContext& context = {});

// Rows 0.. (titles first) of columns 1.., cells separated by TABs, lines by CR LF.
std::string StressResultTabText(const forms::TextGrid& table);
// The same as comma-separated values (RFC 4180: fields with a comma, a double quote
// or a line break in double quotes, quotes doubled), lines ended by CR LF.
std::string StressResultCSV(const forms::TextGrid& table);

} // namespace kelvara::mainform
