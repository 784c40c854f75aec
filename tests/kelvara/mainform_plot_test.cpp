#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>

#include "forms/batch_ui_services.hpp"
#include "kelvara/mainform.hpp"
#include "kelvara/window_fixture.hpp"

using namespace kelvara;
using kelvara::mainform::TMainForm;
namespace fs = std::filesystem;

namespace {

// Renders a picture as a text that names the format and counts the markers, so the
// test sees which renderer call made the file and of what picture.
class CountingRenderer : public forms::PictureRenderer {
public:
    std::string Png(const forms::Picture& p) override { return "PNG " + Count(p); }
    std::string Svg(const forms::Picture& p) override { return "SVG " + Count(p); }

private:
    static std::string Count(const forms::Picture& p) {
        return std::to_string(p.All<forms::PictureMarker>().size()) + " markers " +
               std::to_string(p.Width) + "x" + std::to_string(p.Height);
    }
};

class Plot : public ::testing::Test {
protected:
    void SetUp() override {
        w_ = std::make_unique<TMainForm>(ui_, dir_.Path(), std::vector<std::string>{});
        const fs::path sheet =
            fs::path(KELVARA_FIXTURES).parent_path() / "scenarios" / "sin2psi_splitting.tsd";
        ui_.QueueFile({false, {sheet.string()}, 0});
        w_->LoadGridDataBtn.UserClick();
        w_->StressBtn.UserClick();
    }
    static std::string Contents(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }

    kelvara::testing::ProgramFolder dir_;
    std::ostringstream out_;
    forms::BatchUiServices ui_{out_};
    std::unique_ptr<TMainForm> w_;
};

} // namespace

// 18 measurements of each dataset, every one with d_calc after Calc Stress: 18 markers
// of d and 18 of residuals, plus the two of the legend; the plot follows the current
// row's dataset, and the export takes the format of the chosen kind.
TEST_F(Plot, ExportFollowsTheCurrentDatasetAndTheChosenKind) {
    CountingRenderer renderer;
    ui_.SetPictureRenderer(&renderer);
    w_->StrainGrid.SetRow(2);
    EXPECT_EQ(w_->Sin2PsiPlotPicture(400, 300).All<forms::PictureMarker>().size(), 38u);
    struct Case {
        const char* name;
        int filterIndex;
        const char* file;
        const char* contents;
    } cases[] = {{"plot.svg", 2, "plot.svg", "SVG 38 markers 800x600"},
                 {"plot", 2, "plot.svg", "SVG 38 markers 800x600"},
                 {"plot", 1, "plot.png", "PNG 38 markers 800x600"},
                 {"other.png", 1, "other.png", "PNG 38 markers 800x600"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ui_.QueueFile({false, {(dir_ / c.name).string()}, c.filterIndex});
        w_->ExportPlotBtn.UserClick();
        EXPECT_EQ(Contents(dir_ / c.file), c.contents);
        EXPECT_EQ(w_->StatusBar1.PanelText(0), "Plot exported: " + (dir_ / c.file).string());
    }
}

// Without a renderer (or into a folder that does not exist) nothing is written and the
// user is told why.
TEST_F(Plot, ExportThatCannotWriteSaysWhy) {
    ui_.QueueFile({false, {(dir_ / "plot.png").string()}, 1});
    w_->ExportPlotBtn.UserClick();
    EXPECT_FALSE(fs::exists(dir_ / "plot.png"));
    EXPECT_NE(out_.str().find("The plot was not written"), std::string::npos) << out_.str();

    CountingRenderer renderer;
    ui_.SetPictureRenderer(&renderer);
    out_.str("");
    ui_.QueueFile({false, {(dir_ / "missing" / "plot.png").string()}, 1});
    w_->ExportPlotBtn.UserClick();
    EXPECT_NE(out_.str().find("missing"), std::string::npos) << out_.str();
}
