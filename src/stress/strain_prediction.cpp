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
            out.lastS1, out.lastS2, out.direction.psi, out.direction.phi));
    }
    return errors;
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

    // The block of measurements runs while the psi column holds numbers.
    int pending = settings.initialPendingErrors;
    int n = 0;
    for (int r = 1;; ++r) {
        pending += ReadRowFactors(r < rowCount ? rows[r] : blank, sheet.useFij, F, out);
        n = r;
        Extended v;
        if (!(r + 1 < rowCount && ParseCellNumber(rows[r + 1].psi, v) == 0)) break;
    }
    n = std::min(n, rowCount - 1);

    for (int j = 1; j < rowCount; ++j) {
        const WorksheetRowTexts& set = rows[j];
        if (IsBlankCell(set.setLabel)) break;
        core::StressColumns stress{};
        for (int i = 0; i < 6; ++i)
            if (ParseCellNumber(set.stress[i], stress[i]) != 0) stress[i] = 0;
        Extended v;
        if (pending != 0 && ParseCellNumber(set.stress[5], v) == 0) {
            out.message = "Missing input data!";
            return out;
        }
        for (int o = 1; o <= n; ++o) {
            const WorksheetRowTexts& row = rows[o];
            if (LabelOfCell(row.label) != LabelOfCell(set.setLabel)) continue;
            pending = ReadRowFactors(row, sheet.useFij, F, out);
            if (pending == 0) {
                // Stress factors in MPa^-1*10^-6, stresses in MPa.
                const Extended strain = 1.0e-6L * core::StrainOf(F, stress);
                Extended d0 = 0;
                if (ParseCellNumber(row.d0, d0) != 0) {
                    out.message = "Cannot calculate strain without d0!";
                    return out;
                }
                // The offset is part of the measured strain, as in the stress evaluation,
                // so the prediction adds it back. The DEC layout has no offsets.
                Extended eps0 = 0;
                if (settings.subtractEps0 && sheet.useFij && ParseCellNumber(row.eps0, eps0) != 0) {
                    eps0 = 0;
                    out.eps0Reset.push_back(o);
                }
                out.dCalc.emplace_back(o, d0 * (1 + strain + eps0));
            }
            out.status = "Calculating for phi=" + row.phi + "  psi=" + row.psi;
        }
    }
    out.status.clear();
    return out;
}

} // namespace kelvara::stress
