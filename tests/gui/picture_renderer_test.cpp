#include "gui/picture_renderer.hpp"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <sstream>

#include "core/number_format.hpp"
#include "forms/batch_ui_services.hpp"
#include "tarnwick/pf_mainform.hpp"
#include "tarnwick/plot_drawing.hpp"

namespace kelvara::gui {
namespace {

QImage Decode(const std::string& png) {
    QImage image;
    image.loadFromData(reinterpret_cast<const uchar*>(png.data()), static_cast<int>(png.size()),
                       "PNG");
    return image.convertToFormat(QImage::Format_RGB32);
}

TEST(PictureRenderer, DrawsEveryKindOfItemIntoPngAndSvg) {
    forms::Picture p;
    p.Width = 120;
    p.Height = 80;
    p.Background = {240, 240, 240};
    p.PlotArea = {0, 0, 60, 80};
    // A cell reaching beyond the plot area is cut there.
    p.Add(forms::PictureCell{{{10, 10}, {90, 10}, {90, 50}, {10, 50}}, {200, 30, 30}});
    p.Add(forms::PicturePolyline{{{0, 70}, {120, 70}}, {0, 0, 255}, 2, false, false});
    p.Add(forms::PictureText{{100, 5}, "RD & <TD>", {0, 0, 0}, 12});
    forms::PictureColorBar bar;
    bar.Frame = {100, 20, 10, 40};
    bar.Colors = {{0, 0, 255}, {255, 0, 0}};
    bar.Ticks = {{0, "0"}, {1, "1"}};
    p.Add(bar);
    const QImage image = Decode(PicturePng(p));
    ASSERT_EQ(image.width(), 120);
    EXPECT_EQ(image.pixel(30, 30), qRgb(200, 30, 30));
    EXPECT_EQ(image.pixel(70, 30), qRgb(240, 240, 240)); // cut at the plot area
    EXPECT_EQ(image.pixel(60, 70), qRgb(0, 0, 255));
    EXPECT_EQ(image.pixel(105, 55), qRgb(0, 0, 255)); // the bar's lower half
    EXPECT_EQ(image.pixel(105, 25), qRgb(255, 0, 0));
    const std::string svg = PictureSvg(p);
    EXPECT_NE(svg.find("<svg"), std::string::npos);
    EXPECT_NE(svg.find("RD &amp; &lt;TD&gt;"), std::string::npos);
}

struct Plotter {
    std::ostringstream out;
    forms::BatchUiServices ui{out};
    QtPictureRenderer renderer;
    tarnwick::TPFMainForm form{ui};
    Plotter() { ui.SetPictureRenderer(&renderer); }
    void Open(const std::string& path) {
        ui.QueueFile({false, {path}, 0});
        form.OpenButton.UserClick();
    }
    // The pixel of the exported PNG at polar angle chi, azimuth phi (degrees).
    QRgb PixelAt(const QImage& image, double chi, double phi) const {
        const tarnwick::Plot_Record& rec = form.Data.Plot();
        const int s = tarnwick::PlotSquare(form.PaintWidth(), form.PaintHeight());
        const double r = std::sin(chi * M_PI / 360) / std::sqrt(2.0);
        const double x = r * std::cos(phi * M_PI / 180), y = r * std::sin(phi * M_PI / 180);
        const double span = s - rec.MarginLeft - rec.MarginRight;
        const double px =
            rec.MarginLeft + (x - double(rec.GMinX)) / double(rec.GMaxX - rec.GMinX) * span;
        const double py =
            s - rec.MarginBottom - (y - double(rec.GMinY)) / double(rec.GMaxY - rec.GMinY) * span;
        return image.pixel(static_cast<int>(px), static_cast<int>(py));
    }
};

// popla.epf of the fixtures (the screenshot folder is docs/screenshots of the sources).
std::string Popla() {
    return QDir(QString(KELVARA_SCREENSHOT_DIR) + "/../../tests/fixtures/external/mtex/popla.epf")
        .absolutePath()
        .toStdString();
}

std::string Scratch(const char* name) {
    QDir().mkpath(QDir::tempPath() + "/tarnwick_pictures");
    return (QDir::tempPath() + "/tarnwick_pictures/" + name).toStdString();
}

void WriteFigure(const std::string& path, int (*value)(int i, int k)) {
    std::string s = "t\n 100   5.0 90.0  5.0360.0 1 1 1 2 3  100    0\n";
    for (int i = 1; i <= 19; ++i)
        for (int line = 0; line < 4; ++line) {
            s += ' ';
            for (int k = 0; k < 18; ++k) {
                const std::string f = std::to_string(value(i, line * 18 + k));
                s += std::string(4 - f.size(), ' ') + f;
            }
            s += '\n';
        }
    QFile file(QString::fromStdString(path));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(s.data(), static_cast<qint64>(s.size()));
}

// Two figures on one fixed scale show equal m.r.d. in equal colours in the exported
// PNG: the uniform figure (1 m.r.d. everywhere) and 100 + 50 cos(phi) where |cos phi|
// > 1/2, 100 between (area mean 100, the cosine lobes cancelling), so 1 m.r.d. all
// over the sector phi = 60 .. 120; compared at chi = 60, phi = 90.
TEST(PictureRenderer, FixedScaleGivesEqualColoursForEqualValues) {
    const std::string uniform = Scratch("uniform.epf"), wave = Scratch("wave.epf");
    WriteFigure(uniform, [](int, int) { return 100; });
    WriteFigure(wave, [](int, int k) {
        const double c = std::cos(k * 5 * M_PI / 180);
        return static_cast<int>(std::lround(100 + (std::fabs(c) > 0.5 + 1e-9 ? 50 * c : 0)));
    });
    QRgb colours[2];
    int n = 0;
    for (const std::string& file : {uniform, wave}) {
        Plotter p;
        p.form.ScaleBox.UserSelect(1);
        p.Open(file);
        const std::string png = Scratch(n == 0 ? "fixed_uniform.png" : "fixed_wave.png");
        ASSERT_EQ(p.ui.WritePicture(p.form.CurrentPicture(), png), "");
        QImage image(QString::fromStdString(png));
        image = image.convertToFormat(QImage::Format_RGB32);
        colours[n++] = p.PixelAt(image, 60, 90);
    }
    EXPECT_EQ(colours[0], colours[1]);
    // 1 m.r.d. on the range 0.5 .. 5 lies at a ninth of the scale: 1023 / 9 = 114 is
    // between blue and cyan, (0, 114, 255).
    EXPECT_EQ(colours[0], qRgb(0, 114, 255));
}

// popla.epf is measured to chi = 80 degrees: in the rendered picture the band between
// that circle and the rim is the plot area's white, the disc inside it coloured.
TEST(PictureRenderer, PartialFigureLeavesItsUnmeasuredRimBlank) {
    Plotter p;
    p.Open(Popla());
    ASSERT_EQ(p.form.Data.RecordCount, 1) << p.out.str();
    const QImage image =
        PictureImage(p.form.CurrentPicture()).convertToFormat(QImage::Format_RGB32);
    const QRgb white = qRgb(255, 255, 255);
    for (int phi = 0; phi < 360; phi += 5) {
        SCOPED_TRACE(phi);
        // The axis labels RD (azimuth 0) and TD (90) are written just inside the rim,
        // the title over its top left and the value range over its bottom left.
        if (phi <= 10 || (phi >= 80 && phi <= 100) || (phi >= 120 && phi <= 280)) continue;
        // At the window's first size the disc's radius is about 125 pixels: chi 83 to
        // 86 lies 3 to 7 pixels outside the 80-degree circle and 4 or more inside the
        // rim line, chi 77 some 3 pixels inside the circle.
        for (double chi : {83.0, 84.5, 86.0})
            EXPECT_EQ(p.PixelAt(image, chi, phi), white) << chi;
        EXPECT_NE(p.PixelAt(image, 77, phi), white);
    }
}

// "Save picture..." writes the figure alone at the size asked, as PNG, SVG (the colour
// bar's end labels in its text) or PDF.
TEST(PictureRenderer, SavedPicturesHaveTheSizeAskedAndLabelledScaleEnds) {
    Plotter p;
    p.Open(Popla());
    ASSERT_EQ(p.form.Data.RecordCount, 1) << p.out.str();
    for (int size : {300, 1200}) {
        SCOPED_TRACE(size);
        p.form.PictureSizeEdit.SetText(std::to_string(size));
        const std::string png = Scratch("export.png");
        QFile::remove(QString::fromStdString(png));
        p.ui.QueueFile({false, {png}, 1});
        p.form.SavePicture1.UserClick();
        const QImage image(QString::fromStdString(png));
        EXPECT_EQ(image.width(), size + tarnwick::ColorBarSpace);
        EXPECT_EQ(image.height(), size);
    }
    const tarnwick::PlotterData& d = p.form.Data;
    // A text element of the SVG: ">label<".
    auto label = [](Extended v) {
        std::string element(1, '>');
        element += core::FloatToStrF(v, core::FloatFormat::Fixed, 15, 2);
        element += '<';
        return element;
    };
    const std::string svgPath = Scratch("export.svg");
    p.ui.QueueFile({false, {svgPath}, 2});
    p.form.SavePicture1.UserClick();
    QFile svg(QString::fromStdString(svgPath));
    ASSERT_TRUE(svg.open(QIODevice::ReadOnly));
    const std::string text = svg.readAll().toStdString();
    EXPECT_NE(text.find(label(d.ScaleLow)), std::string::npos) << label(d.ScaleLow);
    EXPECT_NE(text.find(label(d.ScaleHigh)), std::string::npos) << label(d.ScaleHigh);
    EXPECT_NE(text.find(">m.r.d.<"), std::string::npos);
    const std::string pdfPath = Scratch("export.pdf");
    p.ui.QueueFile({false, {pdfPath}, 3});
    p.form.SavePicture1.UserClick();
    QFile pdf(QString::fromStdString(pdfPath));
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    EXPECT_TRUE(pdf.readAll().startsWith("%PDF-"));
}

// The rendered disc is round at every size and turn: along the row and the column
// through its centre the coloured cells span the same number of pixels, within one.
TEST(PictureRenderer, RenderedDiscIsRoundAtEverySizeAndTurn) {
    const std::string file = Scratch("round.epf");
    WriteFigure(file, [](int i, int k) { return 60 + 3 * i + (k % 18); });
    Plotter p;
    p.Open(file);
    ASSERT_EQ(p.form.Data.RecordCount, 1) << p.out.str();
    // Saturated pixels are the cells; the rim, ticks and texts are black or grey.
    auto coloured = [](QRgb c) {
        const int hi = std::max({qRed(c), qGreen(c), qBlue(c)});
        const int lo = std::min({qRed(c), qGreen(c), qBlue(c)});
        return hi - lo > 60;
    };
    const char* turns[][2] = {{"0", "0"}, {"37", "0"}, {"-80", "25"}};
    for (int size : {160, 333, 700}) {
        for (const auto& t : turns) {
            SCOPED_TRACE(::testing::Message() << size << " " << t[0] << " " << t[1]);
            p.form.RotatePFPhi.UserType(t[0]);
            p.form.RotatePFPhi.UserKey({forms::Key::Enter});
            p.form.RotatePFChi.UserType(t[1]);
            p.form.RotatePFChi.UserKey({forms::Key::Enter});
            const QImage image =
                PictureImage(p.form.FigurePicture(size)).convertToFormat(QImage::Format_RGB32);
            ASSERT_EQ(image.width(), size + tarnwick::ColorBarSpace);
            ASSERT_EQ(image.height(), size);
            const int c = size / 2;
            int left = size, right = -1, top = size, bottom = -1;
            for (int x = 0; x < size; ++x)
                if (coloured(image.pixel(x, c))) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
            for (int y = 0; y < size; ++y)
                if (coloured(image.pixel(c, y))) {
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
            ASSERT_GT(right - left, size / 2);
            EXPECT_LE(std::abs((right - left) - (bottom - top)), 1);
        }
    }
}

} // namespace
} // namespace kelvara::gui
