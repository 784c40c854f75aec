// Renders a toolkit-free picture (forms::Picture) with Qt: onto any QPainter (a
// window), into a QImage saved as compressed PNG, or into an SVG document through
// QSvgGenerator. Text is drawn anti-aliased in the application's font family.
#pragma once

#include <QImage>
#include <QPainter>
#include <string>

#include "forms/picture.hpp"

namespace kelvara::gui {

// Draws the picture with its top-left corner at the painter's origin.
void RenderPicture(QPainter& painter, const forms::Picture& picture);

// The picture as an image of its own size.
QImage PictureImage(const forms::Picture& picture);

// The SVG document of the picture and its compressed PNG bytes.
std::string PictureSvg(const forms::Picture& picture);
std::string PicturePng(const forms::Picture& picture);
// A PDF document of one page of the picture's size, 1 pixel = 1 point (Qt's PDF writer).
std::string PicturePdf(const forms::Picture& picture);

// The renderer the programs hand to their UiServices.
class QtPictureRenderer : public forms::PictureRenderer {
public:
    std::string Png(const forms::Picture& picture) override { return PicturePng(picture); }
    std::string Svg(const forms::Picture& picture) override { return PictureSvg(picture); }
    std::string Pdf(const forms::Picture& picture) override { return PicturePdf(picture); }
};

// Makes sure a QGuiApplication exists, so that pictures with text can be rendered
// in batch mode (on the offscreen platform when there is no display).
void EnsurePictureApplication();

} // namespace kelvara::gui
