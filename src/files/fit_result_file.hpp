// The result file of a fit of single-crystal constants (the fit input's name with
// ".res" appended): one block per fit, appended to what the file already holds.
#pragma once

#include <filesystem>
#include <string>

#include "core/declare.hpp"

namespace kelvara::files {

// The block of one fit: the material, the 21 crystal constants with their
// uncertainties (sqrt of the covariance diagonal, " 0.0   " for a constant not
// fitted, "    n/a" for a fitted one when the covariance could not be computed), the
// calculated and measured stress factors (1/GPa x 1000) of the ndata measurements,
// chi-square and reduced chi-square (0 when ndata = mfit), the matrix constants of L
// with their uncertainties, En, Ep, nu1, nu2, nu3 of L inverted by the sample
// symmetry, and the correlation matrix of the fitted parameters.
std::string FitResultBlock(const FitRecord& fit, const OrientationsRec& rec, int ndata,
                           bool covarianceValid);

// Appends the block: the old contents and the block go to a new file that replaces the
// old one (ReplaceFileContents), so a failed write leaves the earlier results intact.
// False with the reason in `error`.
bool AppendFitResult(const std::filesystem::path& path, const std::string& block,
                     std::string& error);

} // namespace kelvara::files
