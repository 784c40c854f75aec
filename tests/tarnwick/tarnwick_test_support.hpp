// Helpers shared by the plotter's tests: a scratch folder, small files, and pole
// figures built from formulas.
#pragma once

#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <sstream>
#include <string>

#include "support/temp_folder.hpp"
#include "tarnwick/raw_pole_figure.hpp"

namespace kelvara::tarnwick::testing {

inline std::string Fixture(const std::string& relative) {
    return std::string(KELVARA_FIXTURES) + "/" + relative;
}

// The real pole figure files of other programs, with the number of pole figures
// each holds (counted from the title/header pairs of the files).
struct RealFile {
    const char* Path;
    int PoleFigures;
};
inline constexpr RealFile RealFiles[] = {
    {"external/mtex/popla.epf", 4},
    {"external/mtex/popla_108.epf", 1},
    {"external/lanl-vpsc/ZrTTC300.gpf", 6},
    {"external/lanl-vpsc/Cu_roll.wpf", 3},
};

// A fresh folder under the system's temporary folder, removed at the end.
class ScratchDir : public kelvara::testing::TempFolder {
public:
    ScratchDir() : TempFolder("tarnwick_test") {}
    std::string File(const std::string& name) const { return (Path() / name).string(); }
};

using kelvara::testing::ReadFile;
using kelvara::testing::WriteFile;

// RawPF with the value f(Y, X) at every point (Y elevation, X azimuth, degrees).
inline RawArray RawFrom(const std::function<Extended(Extended, Extended)>& f) {
    RawArray a = NewRawArray();
    for (int r = 0; r < RawRings; ++r)
        for (int j = 1; j <= RawRingPoints; ++j)
            a[RawIndex(r, j)] = f(5.0L * r, 5.0L * (j - 1));
    return a;
}

// The text of a pole figure file in the plotter's own layout whose value at file
// ring i (1 = centre), azimuth index k (0..71) is v(i, k).
inline std::string
EpfText(const std::function<int(int, int)>& v, const std::string& title = "t",
        const std::string& header = " 100   5.0 90.0  5.0360.0 1 1 1 2 3  100    0") {
    std::string s = title + "\n" + header + "\n";
    for (int i = 1; i <= 19; ++i)
        for (int line = 0; line < 4; ++line) {
            s += ' ';
            for (int k = 0; k < 18; ++k) {
                std::string f = std::to_string(v(i, line * 18 + k));
                s += std::string(4 - std::min<std::size_t>(4, f.size()), ' ') + f;
            }
            s += '\n';
        }
    return s + "\n";
}

} // namespace kelvara::tarnwick::testing

#include "forms/picture.hpp"

namespace kelvara::tarnwick::testing {

// A renderer that keeps the last picture and gives short stand-in bytes, for the
// window logic's tests without Qt (the Qt renderer is tested in tests/gui).
struct RecordingRenderer : forms::PictureRenderer {
    forms::Picture Last;
    int Calls = 0;
    std::string Png(const forms::Picture& p) override {
        Last = p;
        ++Calls;
        return "png";
    }
    std::string Svg(const forms::Picture& p) override {
        Last = p;
        ++Calls;
        return "svg";
    }
};

} // namespace kelvara::tarnwick::testing

#include "forms/batch_ui_services.hpp"
#include "tarnwick/pf_mainform.hpp"

namespace kelvara::tarnwick::testing {

// The plotter window driven as a user would, its boxes written to `out`.
struct PlotterWindow {
    std::ostringstream out;
    forms::BatchUiServices ui{out};
    TPFMainForm form{ui};
    // Opens pole figure `figure` (1-based) of the file.
    void Open(const std::string& path, int figure = 1) {
        ui.QueueFile({false, {path}, 0});
        form.OpenButton.UserClick();
        if (figure > 1) form.PoleFigureBox.UserSelect(figure - 1);
    }
    void Enter(forms::TextField& field, const std::string& text) {
        field.UserType(text);
        field.UserKey({forms::Key::Enter});
    }
    // Saves the figure as a popLA file under `path`.
    void Save(const std::string& path) {
        ui.QueueFile({false, {path}, 1});
        form.SaveButton.UserClick();
    }
};

} // namespace kelvara::tarnwick::testing
