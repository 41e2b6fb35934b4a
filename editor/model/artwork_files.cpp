/*
 * Tells which kinds of artwork this run can read, and reads them. The kind's name, the dialog
 * patterns and filter and the check of a file name all go through Readable, so a kind whose plugin
 * is absent drops out of all of them together. ReadArtworkFile makes no such check: it turns the
 * UTF-8 name into a path and hands it on.
 */
#include "model/artwork_files.h"

#include "model/file_names.h"
#include "platform/byte_source.h"

#include <QImageReader>

#include <filesystem>
#include <system_error>

namespace {

// The kinds the reader decodes need a plugin of this run's Qt; SVG is drawn by the reader itself.
bool Readable(const TArtworkKind& kind)
{
    // The list is asked last, so contains() is never given a null format.
    return !kind.readerFormat || kind.drawing || QImageReader::supportedImageFormats().contains(kind.readerFormat);
}

std::string Patterns(const TArtworkKind& kind)
{
    std::string patterns;
    // The separator goes before each suffix but the first: "jpg" and "jpeg" give "*.jpg;*.jpeg".
    for (const char* suffix : kind.suffixes)
        patterns += (patterns.empty() ? "*." : ";*.") + std::string(suffix);
    return patterns;
}

}  // namespace

TArtwork ReadArtworkFile(const std::string& fileName, int iconSize, int seconds, const std::atomic<bool>* cancelled,
                         TReaderSession* session)
{
    return ReadArtworkFile(PathFromUtf8(fileName), iconSize, nullptr, seconds, cancelled, session);
}

std::string ArtworkKind(const std::string& fileName)
{
    const TArtworkKind* kind = nullptr;
    std::error_code ignored;
    // A regular file is told by its first bytes together with its name, anything else by its name
    // alone. The error code keeps a failed look from throwing; it then counts as no regular file.
    if (std::filesystem::is_regular_file(PathFromUtf8(fileName), ignored)) {
        TFileSource source(PathFromUtf8(fileName));
        kind = ArtworkKindOf(source.Read(0, kArtworkHeadBytes), fileName);
    } else {
        kind = ArtworkKindOfName(fileName);
    }
    return kind && Readable(*kind) ? kind->name : std::string();
}

std::string ArtworkPatterns()
{
    std::string all;
    for (const TArtworkKind& kind : ArtworkKinds())
        if (Readable(kind))
            all += (all.empty() ? "" : ";") + Patterns(kind);
    return all;
}

std::string ArtworkFilter()
{
    std::string each;
    for (const TArtworkKind& kind : ArtworkKinds())
        if (Readable(kind))
            each += "|" + std::string(kind.description) + "|" + Patterns(kind);
    return "Artwork|" + ArtworkPatterns() + each + "|All Files|*";
}

bool IsArtworkFileName(const QString& fileName)
{
    const TArtworkKind* kind = ArtworkKindOfName(fileName.toStdString());
    return kind && Readable(*kind);
}
