/*
 * Turns a forms::Picture, a background plus a list of cells, polylines, markers, texts and colour
 * bars, into Qt painting, and from that into an image, PNG bytes, a one-page PDF or an SVG
 * document. RenderPicture walks the items in list order and uses std::visit to send each variant
 * alternative to its overload of Draw, so later items paint over earlier ones. Items flagged as
 * clipped are held to the picture's plot area by a scoped save and restore of the painter. Each
 * export first makes sure a QGuiApplication exists, which fonts and text need, then paints into a
 * device backed by a QBuffer and returns its bytes as a std::string.
 */
#include "gui/picture_renderer.hpp"

#include <QBuffer>
#include <QByteArray>
#include <QGuiApplication>
#include <QPageSize>
#include <QPainterPath>
#include <QPdfWriter>
#include <QPolygonF>
#include <QSvgGenerator>
#include <algorithm>
#include <cstdlib>

namespace kelvara::gui {

using forms::Picture;

namespace {

// The converters named Q are overloaded on the toolkit-free colour, point and rectangle types; the
// colour carries no alpha, so every colour drawn is opaque.
QColor Q(forms::PictureColor c) {
    return QColor(c.r, c.g, c.b);
}

QPointF Q(forms::PicturePoint p) {
    return {p.X, p.Y};
}

QRectF Q(const forms::PictureRect& r) {
    return {r.Left, r.Top, r.Width, r.Height};
}

// Keeps the points in order; an empty list gives an empty polygon.
QPolygonF Polygon(const std::vector<forms::PicturePoint>& points) {
    QPolygonF polygon;
    for (const auto& p : points)
        polygon << Q(p);
    return polygon;
}

// Clipping to the plot area for the items that ask for it.
class ClipScope {
public:
    // Clipping is skipped when the item does not ask for it, or when the plot area has no positive
    // width or height, so an all-zero plot area leaves items unclipped instead of hiding them.
    ClipScope(QPainter& p, const Picture& picture, bool clipped) : p_(p) {
        if (!clipped || picture.PlotArea.Width <= 0 || picture.PlotArea.Height <= 0) return;
        // The save comes before setClipRect so that the destructor's restore removes the clip;
        // active_ records whether a restore is owed, keeping saves and restores paired.
        p_.save();
        p_.setClipRect(Q(picture.PlotArea));
        active_ = true;
    }
    ~ClipScope() {
        if (active_) p_.restore();
    }
    // A copy would restore the painter a second time.
    ClipScope(const ClipScope&) = delete;
    ClipScope& operator=(const ClipScope&) = delete;

private:
    QPainter& p_;
    bool active_ = false;
};

void Draw(QPainter& p, const Picture& picture, const forms::PictureCell& cell) {
    ClipScope clip(p, picture, cell.Clipped);
    // Cells are drawn without anti-aliasing and with a hairline of their own colour,
    // so that neighbouring cells meet without a seam of the background.
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QPen(Q(cell.Fill), 0));
    p.setBrush(Q(cell.Fill));
    p.drawPolygon(Polygon(cell.Corners));
}

void Draw(QPainter& p, const Picture& picture, const forms::PicturePolyline& line) {
    ClipScope clip(p, picture, line.Clipped);
    p.setRenderHint(QPainter::Antialiasing, true);
    // Flat caps and miter joins end the line exactly at its end points and keep its corners sharp;
    // Closed adds the segment back to the first point.
    p.setPen(QPen(Q(line.Pen), line.Width, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
    p.setBrush(Qt::NoBrush);
    if (line.Closed)
        p.drawPolygon(Polygon(line.Points));
    else
        p.drawPolyline(Polygon(line.Points));
}

void Draw(QPainter& p, const Picture& picture, const forms::PictureMarker& m) {
    ClipScope clip(p, picture, m.Clipped);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(QPen(Q(m.Pen), 1));
    p.setBrush(m.Filled ? QBrush(Q(m.Fill)) : QBrush(Qt::NoBrush));
    // The box is centred on At: Size 6 at (10, 20) gives a square from (7, 17) to (13, 23). The
    // cross uses only the pen, as two diagonals of that box.
    const double h = m.Size / 2;
    const QRectF box(m.At.X - h, m.At.Y - h, m.Size, m.Size);
    switch (m.Shape) {
    case forms::MarkerShape::Square:
        p.drawRect(box);
        break;
    case forms::MarkerShape::Circle:
        p.drawEllipse(box);
        break;
    case forms::MarkerShape::Cross:
        p.drawLine(box.topLeft(), box.bottomRight());
        p.drawLine(box.topRight(), box.bottomLeft());
        break;
    }
}

void DrawText(QPainter& p, const forms::PictureText& t) {
    QFont font = p.font();
    // The size is rounded to whole pixels with a floor of 1: 10.4 gives 10, 10.6 gives 11 and 0.2
    // gives 1. The font starts from the painter's, so its family carries over.
    font.setPixelSize(std::max(1, static_cast<int>(t.Size + 0.5)));
    font.setBold(t.Bold);
    p.setFont(font);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    p.setPen(Q(t.Color));
    const QString s = QString::fromUtf8(t.Text.data(), static_cast<qsizetype>(t.Text.size()));
    const QFontMetricsF fm(font);
    const double w = fm.horizontalAdvance(s), h = fm.height();
    // At is an anchor: Start leaves it, Centre moves back half the text, End the whole. Text 40
    // wide with Centre at x = 100 starts at x = 80.
    double x = t.At.X, y = t.At.Y;
    if (t.Horizontal == forms::TextAlign::Centre) x -= w / 2;
    if (t.Horizontal == forms::TextAlign::End) x -= w;
    if (t.Vertical == forms::TextAlign::Centre) y -= h / 2;
    if (t.Vertical == forms::TextAlign::End) y -= h;
    // drawText places the baseline, so the ascent turns the top edge computed above into a
    // baseline.
    p.drawText(QPointF(x, y + fm.ascent()), s);
}

void Draw(QPainter& p, const Picture&, const forms::PictureText& t) {
    DrawText(p, t);
}

void Draw(QPainter& p, const Picture&, const forms::PictureColorBar& bar) {
    const QRectF frame = Q(bar.Frame);
    // Colour 0 is the bottom strip. With a height of 100 and 4 colours each strip is 25 high, and
    // the extra half pixel overlaps the next strip so that no seam shows. With no colours nothing
    // is filled.
    const auto n = static_cast<int>(bar.Colors.size());
    p.setRenderHint(QPainter::Antialiasing, false);
    for (int k = 0; k < n; ++k) {
        const double top = frame.bottom() - frame.height() * (k + 1) / n;
        const double bottom = frame.bottom() - frame.height() * k / n;
        p.fillRect(QRectF(frame.left(), top, frame.width(), bottom - top + 0.5), Q(bar.Colors[k]));
    }
    p.setPen(QPen(Q(bar.Ink), 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(frame);
    for (const auto& tick : bar.Ticks) {
        // Fraction 0 is the frame's bottom and 1 its top; the tick runs 4 pixels right of the
        // frame and its label starts 6 pixels right, centred on the tick.
        const double y = frame.bottom() - frame.height() * tick.Fraction;
        p.drawLine(QPointF(frame.right(), y), QPointF(frame.right() + 4, y));
        DrawText(p, {{frame.right() + 6, y},
                     tick.Label,
                     bar.Ink,
                     bar.TextSize,
                     forms::TextAlign::Start,
                     forms::TextAlign::Centre});
    }
    // The title is centred over the frame, and its bottom edge (Vertical End) sits 4 pixels above
    // the frame.
    if (!bar.Title.empty())
        DrawText(p, {{frame.center().x(), frame.top() - 4},
                     bar.Title,
                     bar.Ink,
                     bar.TextSize,
                     forms::TextAlign::Centre,
                     forms::TextAlign::End});
}

} // namespace

void RenderPicture(QPainter& painter, const Picture& picture) {
    // save and restore keep the fonts, pens, brushes and hints that the items set from reaching
    // the caller's painter.
    painter.save();
    painter.fillRect(QRectF(0, 0, picture.Width, picture.Height), Q(picture.Background));
    for (const forms::PictureItem& item : picture.Items)
        std::visit([&](const auto& i) { Draw(painter, picture, i); }, item);
    painter.restore();
}

QImage PictureImage(const Picture& picture) {
    EnsurePictureApplication();
    // A zero size is raised to 1 by 1, since a QImage needs a positive size; RGB32 has no alpha
    // channel.
    QImage image(std::max(picture.Width, 1), std::max(picture.Height, 1), QImage::Format_RGB32);
    image.fill(Q(picture.Background));
    QPainter painter(&image);
    RenderPicture(painter, picture);
    return image;
}

std::string PicturePng(const Picture& picture) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // The default zlib level: the strongest (quality 0) spends most of an export in
    // zlib for a few per cent fewer bytes.
    PictureImage(picture).save(&buffer, "PNG");
    return bytes.toStdString();
}

std::string PicturePdf(const Picture& picture) {
    EnsurePictureApplication();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        // The inner scope ends the painter and the writer, which completes the PDF, before the
        // buffer is read.
        QPdfWriter pdf(&buffer);
        // At 72 dots per inch one device unit is one point, so the page in points equals the
        // picture in pixels.
        pdf.setResolution(72);
        pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
        pdf.setPageSize(QPageSize(QSizeF(std::max(picture.Width, 1), std::max(picture.Height, 1)),
                                  QPageSize::Point));
        pdf.setCreator("Tarnwick");
        QPainter painter(&pdf);
        RenderPicture(painter, picture);
    }
    return bytes.toStdString();
}

std::string PictureSvg(const Picture& picture) {
    EnsurePictureApplication();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    QSvgGenerator svg;
    svg.setOutputDevice(&buffer);
    // Size and view box both equal the picture's size, so SVG coordinates are picture pixels;
    // ending the painter in its scope completes the document.
    svg.setSize(QSize(picture.Width, picture.Height));
    svg.setViewBox(QRect(0, 0, picture.Width, picture.Height));
    {
        QPainter painter(&svg);
        RenderPicture(painter, picture);
    }
    return bytes.toStdString();
}

void EnsurePictureApplication() {
    // Nothing is done when a Qt application already exists, such as the window's.
    if (QGuiApplication::instance()) return;
    // The offscreen platform is chosen only when there is no X11 or Wayland display and no
    // platform set, and the last argument 0 keeps any value already set.
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY") &&
        !std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // argc and argv are static because a QGuiApplication needs them valid for as long as it lives;
    // the application is never deleted and lasts until the process exits.
    static int argc = 1;
    static char name[] = "kelvara";
    static char* argv[] = {name, nullptr};
    static QGuiApplication* app = new QGuiApplication(argc, argv);
    (void)app;
}

} // namespace kelvara::gui
