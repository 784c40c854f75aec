/*
 * Formats one fit's results as a text block and appends it to the result file. FitResultBlock
 * reads the fitted constants, covariance, correlation matrix and measurements from FitRecord, and
 * the name, matrix tensor L and sample symmetry from OrientationsRec. AppendFitResult reads any
 * existing contents and writes them back with the block through ReplaceFileContents.
 */
#include "files/fit_result_file.hpp"

#include <cmath>
#include <system_error>

#include "core/angle_functions.hpp"
#include "core/number_format.hpp"
#include "core/tensor_invert.hpp"
#include "core/tensor_pack.hpp"
#include "files/replace_file.hpp"

namespace kelvara::files {

namespace {

// Packed order, matching n = 1..21 in Values and Uncertainties.
constexpr const char* ComponentLabels[21] = {
    " C1111 ", " C1112 ", " C1113 ", " C1122 ", " C1123 ", " C1133 ", " C1212 ",
    " C1213 ", " C1222 ", " C1223 ", " C1233 ", " C1313 ", " C1322 ", " C1323 ",
    " C1333 ", " C2222 ", " C2223 ", " C2233 ", " C2323 ", " C2333 ", " C3333 "};

// p is a place 1..42 in a; a linear scan of ia[1..mfit].
bool IsFitted(const FitRecord& fit, int p) {
    for (int j = 1; j <= fit.mfit; ++j)
        if (fit.ia[j] == p) return true;
    return false;
}

void Labels(std::string& out) {
    for (const char* label : ComponentLabels)
        out += std::string(label) + "\t";
    out += "\n";
}

void Values(std::string& out, const FloatVec& v) {
    for (int n = 1; n <= 21; ++n)
        out += core::FormatWidth(v[n], 5, 1) + "\t";
    out += "\n";
}

// offset 0 covers the crystal places 1..21; offset 21 covers the matrix places 22..42.
void Uncertainties(std::string& out, const FitRecord& fit, int offset, const char* notFitted,
                   bool valid) {
    for (int n = 1; n <= 21; ++n) {
        const int p = offset + n;
        if (!IsFitted(fit, p))
            out += notFitted;
        else if (valid)
            out += core::FormatWidth(std::sqrt(std::fabs(fit.covar(p, p))), 7, 1);
        else
            out += "    n/a";
    }
    out += "\n";
}

} // namespace

std::string FitResultBlock(const FitRecord& fit, const OrientationsRec& rec, int ndata,
                           bool covarianceValid) {
    std::string out = rec.Name + "\n";
    Labels(out);
    // Crystal values come from the fitted a[1..21]; the matrix section below prints rec.L packed
    // instead.
    FloatVec crystal;
    for (int n = 1; n <= 21; ++n)
        crystal[n] = fit.a[n];
    Values(out, crystal);
    Uncertainties(out, fit, 0, " 0.0   ", covarianceValid);
    out += "Calculated and measured values (in GPa^-1)\n";
    out += " h k l      phi    psi        calc     meas    uncertainty \n";
    for (int i = 1; i <= ndata; ++i) {
        const hklarray& h = fit.hkl[i];
        out += core::FormatWidth(h(1), 2, 0) + "\t" + core::FormatWidth(h(2), 2, 0) + "\t" +
               core::FormatWidth(h(3), 2, 0) + "\t\t" +
               core::FormatWidth(core::RadToDeg(fit.phi[i]), 5, 1) + "\t" +
               core::FormatWidth(core::RadToDeg(fit.psi[i]), 4, 1) + "\t" +
               core::FormatWidth(fit.calc[i] * 1e3L, 6, 3) + "\t" +
               core::FormatWidth(fit.z[i] * 1e3L, 6, 3) + "\t" +
               core::FormatWidth(fit.sig[i] * 1e3L, 6, 3) + "\t\n";
    }
    out += "Chisq : " + core::FloatToStrF(fit.chisq, core::FloatFormat::Exponent, 18, 4) + "\n";
    out += "Reduced Chisq : " +
           (ndata == fit.mfit ? std::string("0")
                              : core::FormatWidth(fit.chisq / (ndata - fit.mfit), 4, 2)) +
           "\n";
    out += "Macro-Constants : \n";
    Labels(out);
    Values(out, core::PackCijkl(rec.L));
    Uncertainties(out, fit, 21, "   0.0 ", covarianceValid);
    Tensor4 S = rec.L;
    // S is a copy, so rec.L is left untouched. It is inverted or pseudo-inverted by rec.SYMMETRY,
    // and En, Ep and the nu values are read from its entries.
    core::InvertOrPseudoInvert(S, rec.SYMMETRY);
    out += "En = " + core::FormatWidth(1 / S(3, 3, 3, 3), 5, 1) +
           "   Ep = " + core::FormatWidth(1 / S(1, 1, 1, 1), 5, 1) + "\n";
    out += "nu1 = " + core::FormatWidth(-S(1, 1, 2, 2) / S(3, 3, 3, 3), 6, 4) +
           "    nu2 = " + core::FormatWidth(-S(1, 1, 2, 2) / S(1, 1, 1, 1), 6, 4) +
           "    nu3 = " + core::FormatWidth(-S(1, 1, 3, 3) / S(1, 1, 1, 1), 6, 4) + "\n";
    out += "Correlation-Matrix:\n";
    // mfit by mfit, in fit-list order.
    for (int j = 1; j <= fit.mfit; ++j) {
        for (int k = 1; k <= fit.mfit; ++k)
            out += core::FormatWidth(fit.crl(j, k), 5, 2) + " ";
        out += "\n";
    }
    return out;
}

bool AppendFitResult(const std::filesystem::path& path, const std::string& block,
                     std::string& error) {
    std::string contents;
    std::error_code ec;
    // A missing file, or one whose status cannot be read, starts from empty contents, so the block
    // is written alone.
    if (std::filesystem::exists(path, ec)) {
        std::string reason;
        if (!ReadWholeFile(path, contents, reason)) {
            error = path.string() + " " + reason;
            return false;
        }
    }
    // The whole file is rewritten as the old contents followed by the block.
    return ReplaceFileContents(path, contents + block, error);
}

} // namespace kelvara::files
