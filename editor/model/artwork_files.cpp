#include "model/artwork_files.h"

#include "errors.h"
#include "formats/artwork_reader.h"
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
        {"PNG Images", {"png"}, nullptr},  {"SVG Drawings", {"svg", "svgz"}, "svg"},
        {"Windows Icons", {"ico"}, "ico"}, {"Bitmap Images", {"bmp"}, nullptr},
        {"GIF Images", {"gif"}, "gif"},    {"JPEG Images", {"jpg", "jpeg"}, "jpeg"},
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

// The kind a file's suffix names, or nothing.
const TKind* KindOf(const QString& suffix)
{
    for (const TKind& kind : Kinds())
        for (const char* known : kind.suffixes)
            if (suffix == known)
                return &kind;
    return nullptr;
}

// The kind as messages name it: "SVG", "ICO", "JPEG".
std::string KindName(const QString& suffix)
{
    const TKind* kind = KindOf(suffix);
    return (kind && kind->qtFormat ? QString(kind->qtFormat) : suffix).toUpper().toStdString();
}

// "PNG" or "BMP" for a file the imaging core reads, by its signature; empty for any other.
std::string CoreKind(TFileSource& source)
{
    return CoreArtworkKind(source.Read(0, 8));
}

std::string Patterns(const TKind& kind)
{
    std::string patterns;
    for (const char* suffix : kind.suffixes)
        patterns += (patterns.empty() ? "*." : ";*.") + std::string(suffix);
    return patterns;
}

}  // namespace

TArtwork ReadArtworkFile(const std::string& fileName, int iconSize, int seconds)
{
    // Opening first gives every kind the same "Cannot open file" message.
    TFileSource source(PathFromUtf8(fileName));
    if (!CoreKind(source).empty())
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
        if (const std::string kind = CoreKind(source); !kind.empty())
            return kind;
    }
    const QString suffix = Suffix(fileName);
    const TKind* kind = KindOf(suffix);
    return kind && Readable(*kind) ? KindName(suffix) : std::string();
}

std::string ArtworkPatterns()
{
    std::string all;
    for (const TKind& kind : Kinds())
        if (Readable(kind))
            all += (all.empty() ? "" : ";") + Patterns(kind);
    return all;
}

std::string ArtworkFilter()
{
    std::string each;
    for (const TKind& kind : Kinds())
        if (Readable(kind))
            each += "|" + std::string(kind.description) + "|" + Patterns(kind);
    return "Artwork|" + ArtworkPatterns() + each + "|All Files|*";
}

bool IsArtworkFileName(const QString& fileName)
{
    const TKind* kind = KindOf(QFileInfo(fileName).suffix().toLower());
    return kind && Readable(*kind);
}
