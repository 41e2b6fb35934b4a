/*
 * Decodes artwork whose kind the caller already knows. SVG goes to the drawing functions, which
 * render at the icon size; the other kinds go through QImageReader, over a file or a buffer in
 * memory. Both overloads share Read, which pins the format and turns a null image into
 * EInvalidArtwork.
 */
#include "qt_readers.h"

#include "errors.h"
#include "seam/qt_conversions.h"
#include "svg_drawing.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>

namespace {

// Of an icon file's pictures, the one of the icon size, else the largest.
QImage ChooseIconImage(QImageReader& reader, int iconSize)
{
    QImage best;
    // A format that cannot count its pictures gives 0; one read is still tried.
    const int count = std::max(reader.imageCount(), 1);
    for (int index = 0; index < count; ++index) {
        if (index > 0 && !reader.jumpToImage(index))
            break;
        const QImage image = reader.read();
        if (image.isNull())
            continue;
        if (image.width() == iconSize && image.height() == iconSize)
            return image;
        // Areas are compared in 64 bits, so large sides cannot overflow int; on a tie the earlier
        // picture stays.
        if (best.isNull() || qint64(image.width()) * image.height() > qint64(best.width()) * best.height())
            best = image;
    }
    return best;
}

TRgbaPicture Read(QImageReader& reader, const QByteArray& format, int iconSize)
{
    // The caller has told the kind by the file's bytes; Qt is not to guess another.
    reader.setFormat(format);
    reader.setDecideFormatFromContent(false);
    const QImage image = format == "ico" ? ChooseIconImage(reader, iconSize) : reader.read();
    if (image.isNull())
        throw EInvalidArtwork(format.toUpper().toStdString());
    return FromQImage(image);
}

bool IsDrawing(const QByteArray& format)
{
    return format == "svg" || format == "svgz";
}

}  // namespace

TRgbaPicture ReadWithQt(const QString& fileName, const QByteArray& format, int iconSize)
{
    if (IsDrawing(format))
        return DrawSvgFile(fileName, iconSize);
    QImageReader reader(fileName);
    return Read(reader, format, iconSize);
}

TRgbaPicture ReadWithQt(const QByteArray& bytes, const QByteArray& format, int iconSize)
{
    if (IsDrawing(format))
        return DrawSvg(bytes, iconSize);
    // Declared before the reader, which only borrows it and so must be destroyed first.
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    return Read(reader, format, iconSize);
}
