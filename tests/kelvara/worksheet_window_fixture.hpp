// A window whose worksheet is loaded from files written by the test (see
// stress_worksheet_files.hpp), with the cells read back as numbers.
#pragma once

#include <string>

#include "core/number_parse.hpp"
#include "kelvara/window_fixture.hpp"
#include "support/temp_folder.hpp"

namespace kelvara::testing {

// sig_zz, sig_yz, sig_xz, sig_xy fixed (at 0), sig_xx, sig_yy and d0 fitted.
inline constexpr const char* DefaultFlags = "0 0 1 1 1 1 0 0 ";

class WorksheetWindow : public WindowTest {
protected:
    // Writes the file and loads it with "Load"; what the boxes said is forgotten.
    void Load(const std::string& name, const std::string& text) {
        WriteFile(files_.Path() / name, text);
        ui_.QueueFile({false, {(files_.Path() / name).string()}, 0});
        w_->LoadGridDataBtn.UserClick();
        out_.str("");
    }
    Extended Number(const forms::TextGrid& g, int col, int row) const {
        Extended v = 0;
        EXPECT_TRUE(core::TryParseNumber(g.Cells(col, row), v))
            << "[" << col << "," << row << "] " << g.Cells(col, row);
        return v;
    }
    int Col(const std::string& title) { return w_->GetStringGridColNum(title); }
    TempFolder files_;
};

} // namespace kelvara::testing
