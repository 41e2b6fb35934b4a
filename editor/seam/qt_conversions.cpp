/*
 * Converts colours, pictures and texts between the core's types and Qt's by copying, so that no
 * result depends on the life of its source. Pictures are copied row by row through the row
 * pointers of both sides, so neither has to know how the other lays out its rows.
 */
#include "seam/qt_conversions.h"

#include <cstring>

QColor ToQColor(TColor color)
{
    return QColor(GetRValue(color), GetGValue(color), GetBValue(color));
}

TColor FromQColor(const QColor& color)
{
    return RGB(std::uint8_t(color.red()), std::uint8_t(color.green()), std::uint8_t(color.blue()));
}

QImage ToQImage(const TBitmap& bitmap)
{
    QImage image(bitmap.Width(), bitmap.Height(), QImage::Format_RGB32);
    for (int y = 0; y < bitmap.Height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        const TColor* in = bitmap.ScanLine(y);
        // The channels are taken one by one, and qRgb sets alpha to 255, as Format_RGB32 expects.
        for (int x = 0; x < bitmap.Width(); ++x)
            row[x] = qRgb(GetRValue(in[x]), GetGValue(in[x]), GetBValue(in[x]));
    }
    return image;
}

TRgbaPicture FromQImage(const QImage& image)
{
    // Qt's RGBA8888 is the core's byte order, red first, with straight alpha.
    const QImage straight = image.convertToFormat(QImage::Format_RGBA8888);
    TRgbaPicture picture(straight.width(), straight.height());
    // A null image is 0 by 0, so the loop copies nothing.
    for (int y = 0; y < straight.height(); ++y)
        std::memcpy(picture.ScanLine(y), straight.constScanLine(y), std::size_t(straight.width()) * sizeof(TRgba));
    return picture;
}

QImage ToQImage(const TRgbaPicture& picture)
{
    QImage image(picture.Width(), picture.Height(), QImage::Format_RGBA8888);
    for (int y = 0; y < picture.Height(); ++y)
        std::memcpy(image.scanLine(y), picture.ScanLine(y), std::size_t(picture.Width()) * sizeof(TRgba));
    return image;
}

QString ToQString(std::string_view text)
{
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

std::string FileNameFromQt(const QString& fileName)
{
    // On Windows "C:/a/b.bmp" becomes "C:\a\b.bmp"; elsewhere the name stays as it is.
    return QDir::toNativeSeparators(fileName).toStdString();
}
