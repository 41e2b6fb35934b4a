#include "model/artwork_files.h"

#include "errors.h"
#include "formats/artwork_reader.h"
#include "formats/png_reader.h"
#include "model/file_names.h"
#include "platform/byte_source.h"
#include "seam/qt_conversions.h"

#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QSvgRenderer>

#include <vector>

namespace {

struct TKind {
    const char* description;
    std::vector<const char*> suffixes;
    const char* qtFormat;  // what Qt must read for this kind; nullptr when the imaging core reads it
};

const std::vector<TKind>& Kinds()
{
    static const std::vector<TKind> kinds = {
        {"PNG Images", {"png"}, nullptr},
        {"SVG Drawings", {"svg", "svgz"}, "svg"},
        {"Windows Icons", {"ico"}, "ico"},
        {"Bitmap Images", {"bmp"}, nullptr},
        {"GIF Images", {"gif"}, "gif"},
        {"JPEG Images", {"jpg", "jpeg"}, "jpeg"},
        {"WebP Images", {"webp"}, "webp"},
    };
    return kinds;
}

bool Readable(const TKind& kind)
{
    return !kind.qtFormat || QImageReader::supportedImageFormats().contains(kind.qtFormat) ||
           std::string(kind.qtFormat) == "svg";
}

QString Suffix(const std::string& fileName)
{
    return QFileInfo(QString::fromStdString(fileName)).suffix().toLower();
}

TArtwork ReadSvg(const std::string& fileName, int iconSize)
{
    QSvgRenderer renderer(QString::fromStdString(fileName));
    if (!renderer.isValid())
        throw EInvalidArtwork("SVG");
    renderer.setAspectRatioMode(Qt::KeepAspectRatio);
    QImage image(iconSize, iconSize, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    renderer.render(&painter);
    painter.end();
    return {FromQImage(image), true};
}

// Of an icon file's pictures, the one of the icon size, else the largest.
QImage ChooseIconImage(QImageReader& reader, int iconSize)
{
    QImage best;
    const int count = std::max(reader.imageCount(), 1);
    for (int index = 0; index < count; ++index) {
        if (index > 0 && !reader.jumpToImage(index))
            break;
        const QImage image = reader.read();
        if (image.isNull())
            continue;
        if (image.width() == iconSize && image.height() == iconSize)
            return image;
        if (best.isNull() || qint64(image.width()) * image.height() > qint64(best.width()) * best.height())
            best = image;
    }
    return best;
}

TArtwork ReadWithQt(const std::string& fileName, int iconSize)
{
    QImageReader reader(QString::fromStdString(fileName));
    const QByteArray format = reader.format();
    const QImage image = format == "ico" ? ChooseIconImage(reader, iconSize) : reader.read();
    if (image.isNull())
        throw EInvalidArtwork(format.isEmpty() ? Suffix(fileName).toUpper().toStdString() : format.toUpper().toStdString());
    return {FromQImage(image), false};
}

}  // namespace

TArtwork ReadArtworkFile(const std::string& fileName, int iconSize)
{
    // Opening first gives every kind the same "Cannot open file" message.
    TFileSource source(PathFromUtf8(fileName));
    const auto head = source.Read(0, 8);
    if (IsPng(head) || (head.size() >= 2 && head[0] == 'B' && head[1] == 'M'))
        return {ReadArtwork(PathFromUtf8(fileName)), false};
    const QString suffix = Suffix(fileName);
    if (suffix == "svg" || suffix == "svgz")
        return ReadSvg(fileName, iconSize);
    return ReadWithQt(fileName, iconSize);
}

std::string ArtworkFilter()
{
    std::string all;
    std::string each;
    for (const TKind& kind : Kinds()) {
        if (!Readable(kind))
            continue;
        std::string patterns;
        for (const char* suffix : kind.suffixes)
            patterns += (patterns.empty() ? "*." : ";*.") + std::string(suffix);
        all += (all.empty() ? "" : ";") + patterns;
        each += "|" + std::string(kind.description) + "|" + patterns;
    }
    return "Artwork|" + all + each + "|All Files|*";
}

bool IsArtworkFileName(const QString& fileName)
{
    const QString suffix = QFileInfo(fileName).suffix().toLower();
    for (const TKind& kind : Kinds())
        for (const char* known : kind.suffixes)
            if (suffix == known)
                return Readable(kind);
    return false;
}
