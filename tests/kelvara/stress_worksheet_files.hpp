// Worksheet files (DEC layout) of synthetic measurements for the window tests of the
// stress evaluation. The spacings come from the closed form of an untextured
// polycrystal, d = d0 (1 + 1e-6 (S1 tr(sigma) + 1/2 S2 n.sigma.n)) with the direction
// n = (sin psi cos phi, sin psi sin phi, cos psi), computed here independently of the
// program's stress factors.
#pragma once

#include <array>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <string>
#include <vector>

namespace kelvara::testing {

// Fe (211) in MPa^-1*10^-6 and a stress-free spacing.
constexpr double FeS1 = -1.281409, FeHalfS2 = 5.762561, FeD0 = 1.1702;

// sig_xx, sig_yy, sig_zz, sig_yz, sig_xz, sig_xy in MPa.
using StressTensor = std::array<double, 6>;

inline double SpacingOf(const StressTensor& s, double phiDeg, double psiDeg, double d0 = FeD0) {
    const double phi = phiDeg * std::numbers::pi / 180, psi = psiDeg * std::numbers::pi / 180;
    const double n[3] = {std::sin(psi) * std::cos(phi), std::sin(psi) * std::sin(phi),
                         std::cos(psi)};
    const double nsn = s[0] * n[0] * n[0] + s[1] * n[1] * n[1] + s[2] * n[2] * n[2] +
                       2 * (s[3] * n[1] * n[2] + s[4] * n[0] * n[2] + s[5] * n[0] * n[1]);
    return d0 * (1 + 1e-6 * (FeS1 * (s[0] + s[1] + s[2]) + FeHalfS2 * nsn));
}

// One row of the worksheet: its cells "#", phi, psi and d; the others are filled in.
struct SheetRow {
    std::string label;
    double phi, psi;
    std::string d; // as typed; SpacingText gives the closed-form spacing
};

inline std::string SpacingText(const StressTensor& s, double phi, double psi) {
    char text[32];
    std::snprintf(text, sizeof text, "%.10f", SpacingOf(s, phi, psi));
    return text;
}

// Rows of one dataset: every phi with every psi, d from the closed form.
inline std::vector<SheetRow> DatasetRows(const std::string& label, const StressTensor& s,
                                         const std::vector<double>& phis,
                                         const std::vector<double>& psis) {
    std::vector<SheetRow> rows;
    for (double phi : phis)
        for (double psi : psis)
            rows.push_back({label, phi, psi, SpacingText(s, phi, psi)});
    return rows;
}

// The file text: flags line (sig_xx ... subtract eps0), the DEC titles, the rows with
// uncertainties 1e-5 (d) and 1e-4 (d0), and the blank line Save ends a file with.
inline std::string DecWorksheetText(const std::string& flags, const std::vector<SheetRow>& rows) {
    static const char* titles[28] = {
        "",    "#",      "h k l", "phi",    "psi", "d",       "+/-", "d0",     "+/-", "S1",
        "½S2", "d_calc", "##",    "sig_xx", "+/-", "sig_yy",  "+/-", "sig_zz", "+/-", "sig_yz",
        "+/-", "sig_xz", "+/-",   "sig_xy", "+/-", "d0_calc", "+/-", "chisq"};
    std::string text = flags + "\n";
    for (const char* t : titles)
        text += std::string(*t ? t : " ") + "\t";
    text += "\n";
    char number[32];
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const SheetRow& r = rows[i];
        std::vector<std::string> cells{std::to_string(i + 1), r.label, "2 1 1"};
        std::snprintf(number, sizeof number, "%g", r.phi);
        cells.push_back(number);
        std::snprintf(number, sizeof number, "%g", r.psi);
        cells.push_back(number);
        for (std::string c :
             {r.d, std::string("0.00001"), std::string("1.1702"), std::string("0.0001"),
              std::string("-1.281409"), std::string("5.762561")})
            cells.push_back(c);
        while (cells.size() < 28)
            cells.push_back(" ");
        for (const std::string& c : cells)
            text += c + "\t";
        text += "\n";
    }
    for (int c = 0; c < 28; ++c)
        text += " \t";
    return text + "\n";
}

} // namespace kelvara::testing
