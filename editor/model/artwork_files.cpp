#include "model/artwork_files.h"

#include "errors.h"
#include "formats/artwork_reader.h"
#include "formats/png_reader.h"
#include "model/artwork_reader_process.h"
#include "model/file_names.h"
#include "platform/byte_source.h"

#include <QFileInfo>
#include <QImageReader>

#include <filesystem>
#include <system_error>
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

// The kind as messages name it: "SVG", "ICO", "JPEG".
std::string KindName(const QString& suffix)
{
    for (const TKind& kind : Kinds())
        for (const char* known : kind.suffixes)
            if (suffix == known && kind.qtFormat)
                return QString(kind.qtFormat).toUpper().toStdString();
    return suffix.toUpper().toStdString();
}

}  // namespace

TArtwork ReadArtworkFile(const std::string& fileName, int iconSize, int seconds)
{
    // Opening first gives every kind the same "Cannot open file" message.
    TFileSource source(PathFromUtf8(fileName));
    const auto head = source.Read(0, 8);
    if (IsPng(head) || (head.size() >= 2 && head[0] == 'B' && head[1] == 'M'))
        return {ReadArtwork(PathFromUtf8(fileName)), false};
    // Every other kind is Qt's to decode, which happens out of this process.
    const QString suffix = Suffix(fileName);
    const bool drawing = suffix == "svg" || suffix == "svgz";
    return {ReadInReaderProcess(fileName, KindName(suffix), iconSize, seconds), drawing};
}

std::string ArtworkKind(const std::string& fileName)
{
    std::error_code ignored;
    if (std::filesystem::is_regular_file(PathFromUtf8(fileName), ignored)) {
        TFileSource source(PathFromUtf8(fileName));
        const auto head = source.Read(0, 8);
        if (IsPng(head))
            return "PNG";
        if (head.size() >= 2 && head[0] == 'B' && head[1] == 'M')
            return "BMP";
    }
    const QString suffix = Suffix(fileName);
    for (const TKind& kind : Kinds())
        for (const char* known : kind.suffixes)
            if (suffix == known && Readable(kind))
                return kind.qtFormat ? KindName(suffix) : suffix.toUpper().toStdString();
    return {};
}

std::string ArtworkPatterns()
{
    const std::string filter = ArtworkFilter();
    const std::size_t start = filter.find('|') + 1;
    return filter.substr(start, filter.find('|', start) - start);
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
