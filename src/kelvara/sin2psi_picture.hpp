// The sin^2(psi) plot of one dataset as a picture: above, d against sin^2(psi) with
// error bars of +/- the uncertainty of d and the line through d_calc; below, the
// residuals d - d_calc on the same abscissa. One colour per azimuth; filled circles
// for psi >= 0, open squares for psi < 0, and the d_calc line drawn separately for
// the two signs (both from psi = 0), so that psi-splitting from shear stresses shows
// as two branches.
#pragma once

#include "forms/picture.hpp"
#include "kelvara/sin2psi_plot.hpp"

namespace kelvara::mainform {

// The colour of the i-th azimuth (0-based) of a plot; distinct for the first eight.
forms::PictureColor AzimuthColor(std::size_t i);

// The plot of `data` on a picture of width x height pixels; a dataset without
// measurements gives a picture that says so.
forms::Picture Sin2PsiPicture(const Sin2PsiPlotData& data, int width, int height);

} // namespace kelvara::mainform
