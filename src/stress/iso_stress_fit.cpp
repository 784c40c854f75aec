/*
 * Turns the worksheet's text cells into residual-stress fits, one per dataset. EvaluateStress
 * validates the block of rows from row 1 with RowProblem and groups the rows by label into
 * datasets with GroupDatasets. For each row it builds a measurement whose stress factors come from
 * the Fij cells or from S1 and ½S2, and it reads the start values of fixed stresses from the
 * result row. FitStressDataset checks the rows and tests determinacy. It then runs the SVD fit,
 * and with d0 fixed two more fits with d0 shifted by its uncertainty. FormatStressResult turns a
 * dataset's result into cell texts.
 */
#include "stress/iso_stress_fit.hpp"

#include <cmath>

#include "core/angle_functions.hpp"
#include "core/number_format.hpp"
#include "elasticity/grain_compliance.hpp"

namespace kelvara::stress {

namespace {

// Fit points of a dataset: with d0 fixed the strain against d0 + shift, otherwise d.
std::vector<FitPoint> DatasetPoints(const std::vector<StressMeasurement>& measurements,
                                    const StressFitSettings& settings, int d0Shift) {
    const bool d0Fixed = settings.flags.d0;
    std::vector<FitPoint> points;
    points.reserve(measurements.size());
    for (const StressMeasurement& m : measurements) {
        FitPoint pt;
        pt.F = m.F;
        Extended d = m.d;
        // eps0 is a strain, so it is removed as eps0 times the row's d0 before either model sees
        // d.
        if (settings.flags.eps0) d -= m.eps0 * m.d0;
        if (d0Fixed) {
            // A d0Shift of +1 or -1 moves the reference by one d0 uncertainty; FitStressDataset
            // uses the two shifted fits to carry that uncertainty into the stresses.
            const Extended reference = m.d0 + d0Shift * m.d0Sigma;
            pt.x = 1;
            // With d0 fixed the fitted quantity is the strain. For example, d = 1.1712, d0 =
            // 1.1700 and dSigma = 0.0002 give y ≈ 1.026e-3 and sigma ≈ 1.71e-4.
            pt.y = (d - reference) / reference;
            pt.sigma = m.dSigma / m.d0;
        } else {
            // With d0 free the spacing itself is fitted, and x passes the row's d0 to StressBasis
            // in place of 1.
            pt.x = m.d0;
            pt.y = d;
            pt.sigma = m.dSigma;
        }
        points.push_back(pt);
    }
    return points;
}

// The d0 of every measurement when they share one, else 0.
Extended CommonD0(const std::vector<StressMeasurement>& measurements) {
    // Needs at least one measurement because of front(); each group from GroupDatasets holds at
    // least one row.
    for (const StressMeasurement& m : measurements)
        if (m.d0 != measurements.front().d0) return 0;
    return measurements.front().d0;
}

// The first reason why the dataset cannot be fitted, checked row by row.
StressFitError CheckDataset(const std::vector<StressMeasurement>& measurements, bool d0Fixed,
                            int mfit, int& position) {
    for (std::size_t j = 0; j < measurements.size(); ++j) {
        const StressMeasurement& m = measurements[j];
        // This check reports the 1-based position within the dataset, while the later checks
        // report the grid row; FitErrorMessage calls them "cell" and "line".
        if (m.dSigma == 0) {
            position = static_cast<int>(j) + 1;
            return StressFitError::ZeroDSigma;
        }
        position = m.gridRow;
        if (d0Fixed && m.d0Sigma == 0) return StressFitError::ZeroD0Sigma;
        // A spacing of zero or less is no reference: the strains would divide by it
        // (d0 fixed) or the stresses would drop out of the model (d0 free).
        if (!(m.d0 > 0)) return StressFitError::D0NotPositive;
        // A fixed d0 must exceed its uncertainty so that d0 - d0Sigma, the reference of the minus
        // fit, stays positive.
        if (d0Fixed && !(m.d0 > std::fabs(m.d0Sigma))) return StressFitError::D0NotAboveSigma;
    }
    position = 0;
    // Row checks come first, so a bad row is reported even in a dataset that is also too small;
    // position 0 marks an error not tied to a row.
    if (static_cast<int>(measurements.size()) < mfit) return StressFitError::TooFewMeasurements;
    return StressFitError::None;
}

} // namespace

StressDatasetFit FitStressDataset(const std::vector<StressMeasurement>& measurements,
                                  const StressFitSettings& settings,
                                  const std::array<Extended, 7>& startStress) {
    StressDatasetFit out;
    out.d0Fixed = settings.flags.d0;
    out.fixed = FixedParameters(settings.flags);
    FitParameters p;
    // With d0 fixed only the six stresses are parameters, so ma is 6.
    SetFitParameters(p, out.d0Fixed ? 6 : 7, FixedParameters(settings.flags));
    out.ma = p.ma;
    out.mfit = p.mfit;
    out.error = CheckDataset(measurements, out.d0Fixed, p.mfit, out.errorPosition);
    if (out.error != StressFitError::None) return out;

    for (int j = 1; j <= 6; ++j) {
        // The fit works in stresses divided by StressOutputScale, while a fixed component keeps
        // its typed, unscaled value in the result.
        p.a[j] = startStress[j] / StressOutputScale;
        if (out.fixed[j]) out.value[j] = startStress[j];
    }
    // A free d0 starts at the first row's d0.
    p.a[7] = out.d0Fixed ? 0 : measurements.front().d0;
    // This is 0 when the rows' d0 differ, and FormatStressResult then leaves the d0 cell empty.
    if (out.d0Fixed) out.value[7] = CommonD0(measurements);
    out.determinacy = AnalyseFitDesign(DatasetPoints(measurements, settings, 0), p);
    if (!out.determinacy.inseparable.empty()) {
        out.error = StressFitError::IllDetermined;
        return out;
    }
    // With d0 free, plus and minus stay copies of the start values, so their spread below is zero
    // and only the covariance counts.
    FitParameters plus = p, minus = p;
    SvdFitResult last;
    if (out.d0Fixed) {
        SvdFit(DatasetPoints(measurements, settings, +1), plus);
        SvdFit(DatasetPoints(measurements, settings, -1), minus);
    }
    last = SvdFit(DatasetPoints(measurements, settings, 0), p);
    out.covariance = SvdCovariance(last.v, last.w);
    out.chisq = last.chisq;

    for (int j = 1; j <= p.ma; ++j) {
        const int par = p.ia[j];
        const Extended spread = plus.a[par] - minus.a[par];
        // Covariance rows follow the free parameters' order in ia; positions past mfit are fixed
        // and get no variance.
        const Extended variance = j <= p.mfit ? out.covariance(j, j) : 0;
        const Extended scale = par <= 6 ? StressOutputScale : 1;
        if (j <= 6 || !out.d0Fixed) out.value[j] = p.a[j] * (j <= 6 ? StressOutputScale : 1);
        // Half the spread of the two shifted fits is added in quadrature to the fit variance. For
        // example, a spread of 6 and a variance of 16 in scaled units give sqrt(9 + 16) = 5 before
        // scaling.
        out.sigma[par] = std::sqrt(spread * spread / 4 + variance) * scale;
    }

    for (const StressMeasurement& m : measurements) {
        const auto f = StressBasis(m.F, 1);
        Extended strain = 0;
        // Uses the fitted parameters in their scaled units, with the basis at x = 1.
        for (int j = 1; j <= 6; ++j)
            strain += p.a[j] * f[j];
        const Extended e = settings.flags.eps0 ? m.eps0 : 0;
        // The eps0 offset is added back, so dCalc compares with the measured d before eps0 was
        // subtracted.
        out.dCalc.push_back(out.d0Fixed ? m.d0 * (1 + strain + e)
                                        : p.a[7] * (1 + strain) + e * m.d0);
    }
    return out;
}

std::vector<std::vector<int>> GroupDatasets(const std::vector<std::string>& labels, int n) {
    std::vector<std::vector<int>> groups;
    std::vector<bool> taken(n + 1, false);
    for (int r = 1; r <= n; ++r) {
        if (taken[r]) continue;
        std::vector<int> group;
        // Rows with equal labels join one dataset even when not adjacent, and groups follow first
        // appearance; labels A, B, A give {1, 3} and {2}.
        for (int s = r; s <= n; ++s)
            if (!taken[s] && labels[s] == labels[r]) {
                taken[s] = true;
                group.push_back(s);
            }
        groups.push_back(std::move(group));
    }
    return groups;
}

std::string DatasetLabel(const std::string& labelCell) {
    // Count characters, not bytes, so that a UTF-8 sequence is never cut.
    std::size_t chars = 0;
    for (std::size_t i = 0; i < labelCell.size(); ++i) {
        // Bytes of the form 10xxxxxx continue a UTF-8 character and are skipped, so only lead
        // bytes are counted.
        if ((static_cast<unsigned char>(labelCell[i]) & 0xC0) == 0x80) continue;
        // Cuts before the first lead byte past the limit. With a limit of 3, "äbcd" keeps "äbc",
        // which is four bytes because ä takes two.
        if (chars++ == DatasetLabelLength) return labelCell.substr(0, i);
    }
    return labelCell;
}

StressResultTexts FormatStressResult(const StressDatasetResult& result) {
    using core::FloatFormat;
    using core::FloatToStrF;
    const StressDatasetFit& fit = result.fit;
    StressResultTexts t;
    t.label = result.label;
    const bool fitted = fit.error == StressFitError::None;
    for (int j = 0; j < 6; ++j) {
        // A failed fit still shows the components the user fixed, with FixedMark for their
        // uncertainty.
        if (!fitted && !fit.fixed[j + 1]) continue;
        t.stress[j] = FloatToStrF(fit.value[j + 1], FloatFormat::Fixed, 7, 2);
        t.stressSigma[j] =
            fit.fixed[j + 1] ? FixedMark : FloatToStrF(fit.sigma[j + 1], FloatFormat::Fixed, 7, 2);
    }
    if (fit.d0Fixed) {
        // A value of 0 comes from CommonD0 when the rows' d0 differ, so no single d0 is shown.
        if (fit.value[7] != 0) t.d0 = FloatToStrF(fit.value[7], FloatFormat::Fixed, 8, 6);
        t.d0Sigma = FixedMark;
    } else if (fitted) {
        t.d0 = FloatToStrF(fit.value[7], FloatFormat::Fixed, 8, 6);
        t.d0Sigma = FloatToStrF(fit.sigma[7], FloatFormat::Fixed, 8, 6);
    }
    if (fitted) t.chisq = FloatToStrF(fit.chisq, FloatFormat::Exponent, 3, 2);
    for (Extended d : fit.dCalc)
        t.dCalc.push_back(FloatToStrF(d, FloatFormat::Fixed, 7, 6));
    // Pads with empty texts when the fit failed and computed no spacings, so every row of the
    // dataset gets a cell.
    t.dCalc.resize(result.rows.size());
    return t;
}

namespace {

constexpr const char* StressFactorTitles[6] = {"F11", "F22", "F33", "F23", "F13", "F12"};
constexpr const char* StressTitles[6] = {"sig_xx", "sig_yy", "sig_zz",
                                         "sig_yz", "sig_xz", "sig_xy"};

// A cell a measurement row must hold a number in: its text and the column's title
// (with the quantity a "+/-" column belongs to).
struct RequiredCell {
    const std::string* text;
    const char* column;
    const char* of;
};

std::string JoinNames(const std::vector<std::string>& names) {
    std::string text;
    for (std::size_t i = 0; i < names.size(); ++i)
        text += (i == 0 ? "" : i + 1 == names.size() ? " and " : ", ") + names[i];
    return text;
}

// Why grid row r cannot be read as a measurement, in words; empty when it can. Every
// cell must hold one number; the stress factors come from Calc DEC or Load Fij.
std::string RowProblem(const WorksheetRowTexts& row, int r, bool useFij) {
    // Each entry pairs a cell with its column title and, for a "+/-" column, the quantity it
    // belongs to.
    std::vector<RequiredCell> measured{{&row.phi, "phi", ""}, {&row.psi, "psi", ""},
                                       {&row.d, "d", ""},     {&row.dSigma, "+/-", "d"},
                                       {&row.d0, "d0", ""},   {&row.d0Sigma, "+/-", "d0"}};
    std::vector<RequiredCell> factors;
    if (useFij) {
        for (int i = 0; i < 6; ++i)
            factors.push_back({&row.F[i], StressFactorTitles[i], ""});
    } else {
        factors = {{&row.S1, "S1", ""}, {&row.S2, "½S2", ""}};
    }
    std::vector<std::string> emptyMeasured, emptyFactors;
    Extended v;
    // A non-number in any cell is reported before any empty cell, and measured cells are checked
    // before factor cells.
    for (const std::vector<RequiredCell>* cells : {&measured, &factors})
        for (const RequiredCell& c : *cells) {
            if (IsBlankCell(*c.text)) {
                auto& names = cells == &measured ? emptyMeasured : emptyFactors;
                names.push_back(*c.of ? std::string(c.column) + " of " + c.of : c.column);
            } else if (ParseCellNumber(*c.text, v) != 0) {
                return NotANumberMessage(r, c.column, c.of, *c.text);
            }
        }
    const std::string at = "Row " + std::to_string(r);
    if (emptyMeasured.size() == measured.size())
        return at + " holds no measurement: its phi, psi, d, d0 and their uncertainties are "
                    "empty.";
    if (!emptyMeasured.empty())
        return at + ": " + JoinNames(emptyMeasured) +
               (emptyMeasured.size() == 1 ? " is empty." : " are empty.");
    if (emptyFactors.size() == factors.size())
        return at + (useFij ? " has no stress factors yet: press Calc DEC first (or Load Fij)."
                            : " has no S1 and ½S2 yet: press Calc DEC first.");
    if (!emptyFactors.empty())
        return at + ": " + JoinNames(emptyFactors) +
               (emptyFactors.size() == 1 ? " is empty." : " are empty.");
    // eps0 is optional and read only with Fij, so only a non-blank eps0 that is not a number
    // fails.
    if (useFij && !IsBlankCell(row.eps0) && ParseCellNumber(row.eps0, v) != 0)
        return NotANumberMessage(r, "eps0", "", row.eps0);
    return {};
}

// The number of a cell, 0 when it holds no number (a blank eps0 or fixed stress).
Extended CellValue(const std::string& cell) {
    // A bad text also gives 0, so this is used only on cells RowProblem or the fixed-stress check
    // has accepted.
    Extended v = 0;
    return ParseCellNumber(cell, v) == 0 ? v : 0;
}

std::string FitErrorMessage(const StressDatasetFit& fit, const std::string& label, int m) {
    const std::string pos = std::to_string(fit.errorPosition);
    switch (fit.error) {
    case StressFitError::ZeroDSigma:
        return "D-spacing uncertainty is 0 at cell " + pos;
    case StressFitError::ZeroD0Sigma:
        return "D0 uncertainty is 0 at cell " + pos;
    case StressFitError::D0NotPositive:
        return "Dataset " + label + ": d0 at line " + pos + " must be larger than 0.";
    case StressFitError::D0NotAboveSigma:
        return "Dataset " + label + ": the fixed d0 at line " + pos +
               " must be larger than its uncertainty.";
    case StressFitError::TooFewMeasurements:
        return "Dataset " + label + ": too few measurements (" + std::to_string(m) + ") for " +
               std::to_string(fit.mfit) + " free parameters.";
    case StressFitError::None:
    // An ill-determined dataset gets its text from IllDeterminedMessage in EvaluateStress, and
    // None needs no text.
    case StressFitError::IllDetermined:
        break;
    }
    return {};
}

} // namespace

StressEvaluation EvaluateStress(const WorksheetTexts& sheet, const StressFitSettings& settings) {
    StressEvaluation ev;
    const auto& rows = sheet.rows;
    const int rowCount = static_cast<int>(rows.size());
    // Rows past the sheet's end read as blank, so a sheet without data rows fails at row 1 with
    // "holds no measurement".
    const WorksheetRowTexts blank{};

    // The block: row 1, then every following row with a label (any text).
    for (int r = 1;; ++r) {
        const WorksheetRowTexts& row = r < rowCount ? rows[r] : blank;
        ev.message = RowProblem(row, r, sheet.useFij);
        if (!ev.message.empty()) return ev;
        ev.dataRows = r;
        // Row 1 needs no label, and the block ends before the first later row with a blank label
        // or at the sheet's end. A row past the end fails RowProblem, so dataRows stays below
        // rowCount and rows[1..dataRows] all exist.
        if (!(r + 1 < rowCount && !IsBlankCell(rows[r + 1].label))) break;
    }

    std::vector<std::string> labels(ev.dataRows + 1);
    for (int r = 1; r <= ev.dataRows; ++r)
        labels[r] = LabelOfCell(rows[r].label);
    const auto groups = GroupDatasets(labels, ev.dataRows);

    for (std::size_t k = 1; k <= groups.size(); ++k) {
        StressDatasetResult result;
        // Dataset k's results go to grid row k, and k ≤ dataRows keeps rows[resultRow] valid
        // below.
        result.resultRow = static_cast<int>(k);
        result.rows = groups[k - 1];
        result.label = DatasetLabel(labels[result.rows.front()]);

        std::vector<StressMeasurement> measurements;
        for (int g : result.rows) {
            const WorksheetRowTexts& row = rows[g];
            StressMeasurement m;
            m.gridRow = g;
            m.phi = CellValue(row.phi);
            m.psi = CellValue(row.psi);
            m.d = CellValue(row.d);
            m.dSigma = CellValue(row.dSigma);
            m.d0 = CellValue(row.d0);
            m.d0Sigma = CellValue(row.d0Sigma);
            if (sheet.useFij) {
                for (int i = 0; i < 6; ++i)
                    m.F[i] = CellValue(row.F[i]);
                m.eps0 = CellValue(row.eps0);
            } else {
                // Without Fij the factors come from the untextured S1 and ½S2 at the row's phi and
                // psi; lastS1 and lastS2 keep the last row read.
                ev.decsRead = true;
                ev.lastS1 = CellValue(row.S1);
                ev.lastS2 = CellValue(row.S2);
                m.F = core::ToColumns(elasticity::UntexturedStressFactors(
                    ev.lastS1, ev.lastS2,
                    {.phi = core::Degrees(CellValue(row.phi)),
                     .psi = core::Degrees(CellValue(row.psi))}));
            }
            measurements.push_back(m);
        }

        // A fixed component keeps the value typed into its cell of the result row (a
        // blank cell: 0); a text there is refused rather than read as 0.
        std::array<Extended, 7> start{};
        for (int j = 1; j <= 6; ++j) {
            const std::string& cell = rows[result.resultRow].stress[j - 1];
            // Only a fixed component refuses text; a free component's cell is read as its number
            // or 0 and serves only as the fit's start.
            if (settings.flags.*FixFreeFileOrder[j - 1] && !IsBlankCell(cell) &&
                ParseCellNumber(cell, start[j]) != 0) {
                ev.message = NotANumberMessage(result.resultRow, StressTitles[j - 1], "", cell) +
                             " It holds the value " + StressTitles[j - 1] + " is fixed at.";
                return ev;
            }
            start[j] = CellValue(cell);
        }
        result.fit = FitStressDataset(measurements, settings, start);
        // An ill-determined dataset is reported and kept, and evaluation goes on with the next
        // dataset.
        if (result.fit.error == StressFitError::IllDetermined) {
            std::vector<Extended> phis, psis;
            for (const StressMeasurement& m : measurements) {
                phis.push_back(m.phi);
                psis.push_back(m.psi);
            }
            ev.message += (ev.message.empty() ? "" : "\n") +
                          IllDeterminedMessage(result.label, result.fit.determinacy, phis, psis);
            ev.datasets.push_back(std::move(result));
            continue;
        }
        // Any other error ends the evaluation here, so later datasets are not fitted.
        if (result.fit.error != StressFitError::None) {
            ev.message +=
                (ev.message.empty() ? "" : "\n") +
                FitErrorMessage(result.fit, result.label, static_cast<int>(measurements.size()));
            return ev;
        }
        ev.datasets.push_back(std::move(result));
    }
    return ev;
}

} // namespace kelvara::stress
