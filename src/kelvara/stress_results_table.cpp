/*
 * Builds the grid of stress-fit results and turns it into clipboard text or CSV.
 * StressResultTitles fixes the column order, and FillStressResultGrid writes its cells in that
 * same order, so the two must change together. JoinRows then serialises the grid. It leaves out
 * column 0, the row number, ends every line with CR LF, and quotes fields only for CSV.
 */
#include "kelvara/stress_results_table.hpp"

#include "core/number_format.hpp"

namespace kelvara::mainform {

namespace {

// Each component gets a value column and a +/- column, both in the titles and in the cells.
constexpr const char* StressNames[6] = {"sig_xx", "sig_yy", "sig_zz", "sig_yz", "sig_xz", "sig_xy"};

// Only a field that holds a comma, a quote, a CR or an LF is wrapped in quotes, with inner quotes
// doubled: a"b becomes "a""b".
std::string QuotedCSVField(const std::string& text) {
    if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
    std::string quoted = "\"";
    for (char c : text) {
        if (c == '"') quoted += '"';
        quoted += c;
    }
    return quoted + "\"";
}

std::string JoinRows(const forms::TextGrid& table, char separator, bool quote) {
    std::string text;
    for (int r = 0; r < table.RowCount(); ++r) {
        // Starts at column 1, so the row-number column appears in neither export.
        for (int c = 1; c < table.ColCount(); ++c) {
            if (c > 1) text += separator;
            text += quote ? QuotedCSVField(table.Cells(c, r)) : table.Cells(c, r);
        }
        text += "\r\n";
    }
    return text;
}

} // namespace

const std::vector<std::string>& StressResultTitles() {
    // Built once, on the first call: 2 leading titles plus 6 x 2 stress titles plus 10 trailing
    // titles, 24 columns in all.
    static const std::vector<std::string> titles = [] {
        std::vector<std::string> t{"", "dataset"};
        for (const char* name : StressNames) {
            t.push_back(std::string(name) + " [MPa]");
            t.push_back("+/- [MPa]");
        }
        for (const char* rest : {"d0 [unit of d]", "+/- [unit of d]", "chisq", "n", "p",
                                 "chisq/(n-p)", "fixed", "phase", "model", "ODF"})
            t.push_back(rest);
        return t;
    }();
    return titles;
}

void FillStressResultGrid(forms::TextGrid& table,
                          const std::vector<stress::StressDatasetResult>& datasets,
                          const StressResultContext& context) {
    const auto& titles = StressResultTitles();
    table.SetColCount(static_cast<int>(titles.size()));
    // One title row plus one row per dataset; with no datasets there is still one empty data row.
    table.SetRowCount(1 + static_cast<int>(std::max<std::size_t>(datasets.size(), 1)));
    // Every cell is reset, so no text from an earlier fill survives below the titles.
    for (int c = 0; c < table.ColCount(); ++c)
        for (int r = 0; r < table.RowCount(); ++r)
            table.SetCells(c, r, r == 0 ? titles[static_cast<std::size_t>(c)] : "");
    for (std::size_t k = 0; k < datasets.size(); ++k) {
        const int r = static_cast<int>(k) + 1;
        const stress::StressDatasetResult& d = datasets[k];
        const stress::StressResultTexts texts = stress::FormatStressResult(d);
        const int n = static_cast<int>(d.rows.size());
        const int p = d.fit.mfit;
        // The cells follow the titles: row number, label, 12 stress cells, the d0 pair, chisq, n,
        // p, the reduced chi-square, fixed, then the three context texts.
        std::vector<std::string> cells{std::to_string(r), texts.label};
        for (int i = 0; i < 6; ++i) {
            cells.push_back(texts.stress[static_cast<std::size_t>(i)]);
            cells.push_back(texts.stressSigma[static_cast<std::size_t>(i)]);
        }
        cells.push_back(texts.d0);
        cells.push_back(texts.d0Sigma);
        cells.push_back(texts.chisq);
        cells.push_back(std::to_string(n));
        cells.push_back(std::to_string(p));
        const bool fitted = d.fit.error == stress::StressFitError::None;
        cells.push_back(
            // As chisq: a fit of d without weights gives values far below 0.001.
            !fitted ? ""
            : n > p ? core::FloatToStrF(d.fit.chisq / (n - p), core::FloatFormat::Exponent, 3, 2)
                    : "n/a");
        std::string fixed;
        // Parameters 1 to 7 are checked; the fixed ones are named, separated by spaces.
        for (int j = 1; j <= 7; ++j) {
            if (!d.fit.fixed[j]) continue;
            if (!fixed.empty()) fixed += ' ';
            fixed += stress::FitParameterName(j);
        }
        cells.push_back(fixed.empty() ? "none" : fixed);
        cells.push_back(context.phase);
        cells.push_back(context.model);
        cells.push_back(context.odf);
        for (std::size_t c = 0; c < cells.size(); ++c)
            table.SetCells(static_cast<int>(c), r, cells[c]);
    }
}

std::string StressResultTabText(const forms::TextGrid& table) {
    return JoinRows(table, '\t', false);
}

std::string StressResultCSV(const forms::TextGrid& table) {
    return JoinRows(table, ',', true);
}

} // namespace kelvara::mainform
