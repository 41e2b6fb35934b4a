#include "svg_drawing.h"

#include "errors.h"
#include "seam/qt_conversions.h"

#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

TRgbaPicture DrawSvg(const QByteArray& document, int size)
{
    QSvgRenderer renderer(document);
    if (!renderer.isValid())
        throw EInvalidArtwork("SVG");
    renderer.setAspectRatioMode(Qt::KeepAspectRatio);
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    renderer.render(&painter);
    painter.end();
    return FromQImage(image);
}
