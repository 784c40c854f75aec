/*
 * Predicts lattice spacings d = d0 (1 + strain + eps0) for measurement rows from the stress sets
 * in result rows. The first pass scans the block of rows whose psi cells hold numbers and sums
 * parse errors into pending. The second pass walks the stress-set rows from row 1 until a blank
 * set label. For each set it matches measurement rows by label and computes the strain from their
 * stress factors. ReadRowFactors also records the last direction and DECs in the result, so those
 * reflect the last row read.
 */
#include "stress/strain_prediction.hpp"

#include <algorithm>
#include <array>

#include "core/angle_functions.hpp"
#include "core/number_format.hpp"
#include "elasticity/grain_compliance.hpp"
#include "stress/iso_stress_fit.hpp"

namespace kelvara::stress {

namespace {

// Reads direction and stress factors of a row into the prediction's state; returns
// the sum of the parse error codes met.
int ReadRowFactors(const WorksheetRowTexts& row, bool useFij, core::StressFactorColumns& F,
                   StrainPrediction& out) {
    // The direction is recorded even when its cells fail to parse. In the DEC layout, F is built
    // from S1 and ½S2 with the untextured formula.
    Extended phi = 0, psi = 0;
    int errors = ParseCellNumber(row.phi, phi) + ParseCellNumber(row.psi, psi);
    out.directionSet = true;
    out.direction.phi = core::DegToRad(phi);
    out.direction.psi = core::DegToRad(psi);
    if (useFij) {
        for (int i = 0; i < 6; ++i)
            errors += ParseCellNumber(row.F[i], F[i]);
    } else {
        errors += ParseCellNumber(row.S1, out.lastS1) + ParseCellNumber(row.S2, out.lastS2);
        out.decsRead = true;
        F = core::ToColumns(elasticity::UntexturedStressFactors(
            out.lastS1, out.lastS2,
            {.phi = core::Radians(out.direction.phi), .psi = core::Radians(out.direction.psi)}));
    }
    return errors;
}

// What is wrong with the direction or stress factors of row r, in words.
std::string MissingFactorsText(int r, bool useFij) {
    return "Row " + std::to_string(r) + ": phi, psi or " +
           (useFij ? "a stress factor F11 ... F12" : "S1 or ½S2") +
           " is empty or not a number (Calc DEC fills the constants).";
}

} // namespace

std::string FormatPredictedSpacing(Extended d) {
    return core::FloatToStrF(d, core::FloatFormat::Fixed, 9, 6);
}

StrainPrediction PredictStrains(const WorksheetTexts& sheet,
                                const StrainPredictionSettings& settings) {
    StrainPrediction out;
    const auto& rows = sheet.rows;
    const int rowCount = static_cast<int>(rows.size());
    const WorksheetRowTexts blank{};
    core::StressFactorColumns F;

    // The block of measurements runs while the psi column holds numbers. The pending
    // errors come with the row (or setting) that caused the first of them.
    int pending = settings.initialPendingErrors;
    // Settings errors come first, so they explain pending until a row adds its own.
    std::string pendingWhy =
        pending != 0 ? "The number of integration intervals (Settings) is not a whole number." : "";
    int n = 0;
    // Row 1 is always read, even when the sheet has fewer rows. The scan goes on while the next
    // row's psi parses.
    for (int r = 1;; ++r) {
        // Rows beyond the sheet are read as blank, so their cells count as parse errors.
        const int errors = ReadRowFactors(r < rowCount ? rows[r] : blank, sheet.useFij, F, out);
        if (errors != 0 && pending == 0) pendingWhy = MissingFactorsText(r, sheet.useFij);
        pending += errors;
        n = r;
        Extended v;
        if (!(r + 1 < rowCount && ParseCellNumber(rows[r + 1].psi, v) == 0)) break;
    }
    // A sheet of one row gives n = 0, so no measurement row is matched.
    n = std::min(n, rowCount - 1);

    if (rowCount < 2 || IsBlankCell(rows[1].setLabel)) {
        out.message = "Calc Strain has no stress set to apply: it takes the stresses sig_xx ... "
                      "sig_xy of a result row whose \"##\" cell holds the label of a dataset "
                      "(Calc Stress fills them, or type the label and the stresses into row 1).";
        return out;
    }
    std::vector<std::string> unmatched;
    // Set rows share the grid with the measurement rows and use their label and stress columns.
    for (int j = 1; j < rowCount; ++j) {
        const WorksheetRowTexts& set = rows[j];
        if (IsBlankCell(set.setLabel)) break;
        bool matched = false;
        core::StressColumns stress{};
        for (int i = 0; i < 6; ++i)
            if (ParseCellNumber(set.stress[i], stress[i]) != 0) stress[i] = 0;
        Extended v;
        // Pending errors stop the prediction only for a set whose sixth stress cell holds a
        // number.
        if (pending != 0 && ParseCellNumber(set.stress[5], v) == 0) {
            out.message = "Missing input data! " + pendingWhy;
            return out;
        }
        for (int o = 1; o <= n; ++o) {
            const WorksheetRowTexts& row = rows[o];
            if (LabelOfCell(row.label) != LabelOfCell(set.setLabel)) continue;
            matched = true;
            // pending is replaced by this row's own errors; a row with bad factors is skipped
            // without a spacing.
            pending = ReadRowFactors(row, sheet.useFij, F, out);
            if (pending != 0) pendingWhy = MissingFactorsText(o, sheet.useFij);
            if (pending == 0) {
                // Stress factors in MPa^-1*10^-6, stresses in MPa.
                const Extended strain = 1.0e-6L * core::StrainOf(F, stress);
                Extended d0 = 0;
                if (ParseCellNumber(row.d0, d0) != 0) {
                    out.message = "Cannot calculate strain without d0! Row " + std::to_string(o) +
                                  (IsBlankCell(row.d0)
                                       ? ": the d0 cell is empty."
                                       : ": \"" + LabelOfCell(row.d0) + "\" is not a number.");
                    return out;
                }
                // The offset is part of the measured strain, as in the stress evaluation,
                // so the prediction adds it back. The DEC layout has no offsets.
                Extended eps0 = 0;
                // An unreadable offset counts as 0, and the row is listed in eps0Reset.
                if (settings.subtractEps0 && sheet.useFij && ParseCellNumber(row.eps0, eps0) != 0) {
                    eps0 = 0;
                    out.eps0Reset.push_back(o);
                }
                // Each spacing is paired with its grid row, so the caller can write it back to
                // that row.
                out.dCalc.emplace_back(o, d0 * (1 + strain + eps0));
            }
            out.status = "Calculating for phi=" + row.phi + "  psi=" + row.psi;
        }
        if (!matched) unmatched.push_back(LabelOfCell(set.setLabel));
    }
    out.status.clear();
    // Unmatched labels are added one per line after any earlier message.
    for (const std::string& label : unmatched)
        out.message += (out.message.empty() ? "" : "\n") +
                       ("No measurement row has the label \"" + label +
                        "\" in its \"#\" column: nothing was calculated for that stress set.");
    return out;
}

} // namespace kelvara::stress
