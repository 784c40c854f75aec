// Residual stress and stress-free spacing d0 of measured datasets of lattice
// spacings d(phi, psi) by weighted linear least squares (the sin^2 psi analysis
// generalised to arbitrary stress factors; Hauk, Structural and Residual Stress
// Analysis by Nondestructive Methods, 1997). Stress factors F are in MPa^-1*10^-6 and
// carry the whole coefficient of each shear stress, so the lattice strain is
// 1e-6 * (F11 s11 + F22 s22 + F33 s33 + F23 s23 + F13 s13 + F12 s12), s in MPa.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "core/declare.hpp"
#include "stress/fit_determinacy.hpp"
#include "stress/fix_free_flags.hpp"
#include "stress/svd_fit.hpp"
#include "stress/worksheet_rows.hpp"

namespace kelvara::stress {

// Stresses are fitted in units of 10^6 MPa so that F * stress is a strain.
constexpr Extended StressOutputScale = 1.0e6L;
// Labels of datasets are cut to this many characters.
constexpr std::size_t DatasetLabelLength = 20;

// One measured spacing with its stress factors.
struct StressMeasurement {
    int gridRow = 0;
    Extended phi = 0, psi = 0;    // direction, degrees
    Extended d = 0, dSigma = 0;   // measured spacing and its uncertainty
    Extended d0 = 0, d0Sigma = 0; // stress-free spacing of the row and its uncertainty
    core::StressFactorColumns F;  // MPa^-1*10^-6
    Extended eps0 = 0;            // strain offset of the direction
};

struct StressFitSettings {
    FixFreeFlags flags; // which stresses and d0 are held fixed; eps0 subtracted or not
};

enum class StressFitError {
    None,
    ZeroDSigma,         // errorPosition = position in the dataset (1..m)
    ZeroD0Sigma,        // errorPosition = grid row; only when d0 is fixed
    D0NotPositive,      // errorPosition = grid row
    D0NotAboveSigma,    // errorPosition = grid row; d0 fixed and d0 <= |its uncertainty|
    TooFewMeasurements, // fewer measurements than free parameters
    IllDetermined       // the directions cannot separate some free parameters: not fitted
};

struct StressDatasetFit {
    StressFitError error = StressFitError::None;
    int errorPosition = 0;
    bool d0Fixed = false;
    std::array<bool, 8> fixed{}; // parameters 1..7 held fixed (FixedParameters of the settings)
    FitDeterminacy determinacy;  // of the free parameters (IllDetermined: why)
    int ma = 7, mfit = 0;
    // 1..6 stresses in MPa (a fixed one: the value it was fixed at), 7 the fitted d0
    // (d0 free) or the d0 common to every measurement (d0 fixed; 0 when they differ).
    std::array<Extended, 8> value{};
    std::array<Extended, 8> sigma{}; // their uncertainties
    Extended chisq = 0;              // of the last fit
    FitMatrix covariance;            // of the free parameters (in ia order), fit units
    std::vector<Extended> dCalc;     // back-calculated spacing of every measurement
};

// Fits one dataset. startStress[1..6] (MPa) are the values of the fixed stress
// components. With d0 fixed the fit works on strains and is repeated with d0 -/+ its
// uncertainty, whose spread enters the uncertainties; with d0 free it fits d. A dataset
// whose directions cannot separate its free parameters is not fitted (IllDetermined,
// the fixed values set, nothing else).
StressDatasetFit FitStressDataset(const std::vector<StressMeasurement>& measurements,
                                  const StressFitSettings& settings,
                                  const std::array<Extended, 7>& startStress);

// Datasets of the rows 1..n: each row not yet taken opens a dataset of itself and
// every later row with exactly the same label text (labels[r] for grid row r).
std::vector<std::vector<int>> GroupDatasets(const std::vector<std::string>& labels, int n);

// A dataset label as written to the result rows: at most DatasetLabelLength characters.
std::string DatasetLabel(const std::string& labelCell);

struct StressDatasetResult {
    std::string label;
    int resultRow = 0;     // grid row of the result cells (the dataset's number)
    std::vector<int> rows; // grid rows of the measurements
    StressDatasetFit fit;
};

// What the uncertainty cell of a fixed parameter shows instead of a number.
constexpr const char* FixedMark = "fixed";

// The cell texts of a dataset's results. A fixed parameter shows the value it was
// fixed at and FixedMark (d0: the d0 of its measurements when they share one); an
// ill-determined dataset shows nothing else: its fitted cells, chisq and d_calc are empty.
struct StressResultTexts {
    std::string label;
    std::array<std::string, 6> stress, stressSigma;
    std::string d0, d0Sigma;
    std::string chisq;
    std::vector<std::string> dCalc; // per measurement, in the order of rows
};
StressResultTexts FormatStressResult(const StressDatasetResult& result);

struct StressEvaluation {
    int dataRows = 0;                          // rows of the scanned block
    std::vector<StressDatasetResult> datasets; // every dataset evaluated, in order
    // Why the evaluation stopped, or the ill-determined datasets it did not fit (one
    // line each); empty when every dataset has its results.
    std::string message;
    bool decsRead = false; // DEC layout: S1, 1/2 S2 of the last row read
    Extended lastS1 = 0, lastS2 = 0;
};

// Scans the worksheet for its block of measurements, groups them into datasets by
// their labels and fits every dataset in turn. Stops at the first dataset that
// cannot be fitted, keeping the datasets before it; an ill-determined dataset is kept
// without results and the evaluation goes on.
StressEvaluation EvaluateStress(const WorksheetTexts& sheet, const StressFitSettings& settings);

} // namespace kelvara::stress
