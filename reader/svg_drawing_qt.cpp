/*
 * Renders an SVG from bytes or a file with QSvgRenderer onto a transparent square, then converts
 * it; both entry points share Draw, which refuses an invalid document.
 */
#include "svg_drawing.h"

#include "errors.h"
#include "seam/qt_conversions.h"

#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

namespace {

TRgbaPicture Draw(QSvgRenderer& renderer, int size)
{
    if (!renderer.isValid())
        throw EInvalidArtwork("SVG");
    renderer.setAspectRatioMode(Qt::KeepAspectRatio);
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage's pixels are uninitialised, and the drawing may not cover them all.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    renderer.render(&painter);
    painter.end();
    return FromQImage(image);
}

}  // namespace

TRgbaPicture DrawSvg(const QByteArray& document, int size)
{
    QSvgRenderer renderer(document);
    return Draw(renderer, size);
}

TRgbaPicture DrawSvgFile(const QString& fileName, int size)
{
    QSvgRenderer renderer(fileName);
    return Draw(renderer, size);
}
