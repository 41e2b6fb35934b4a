/*
 * Picks the decoder for an artwork file and runs it. ReadArtworkFile opens the file, hands its
 * first bytes and its name to ArtworkKindOf, and follows the table row that comes back: a row with
 * a reader format goes to the helper process, through the caller's session where there is one, PNG
 * goes to ReadPng, and the rest to DecodeBmpArtwork. The signature tests reach the table by
 * position, the suffix test by searching it.
 */
#include "formats/artwork_registry.h"

#include "errors.h"
#include "formats/artwork_reader.h"
#include "formats/png_reader.h"
#include "formats/reader_process.h"
#include "formats/reader_session.h"
#include "platform/byte_source.h"
#include "platform/child_process.h"
#include "platform/native_file.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <string_view>
#include <system_error>

namespace {

// Positions in the ArtworkKinds table: a kind added or moved here must be added or moved there
// too.
enum TKindIndex { kPng, kSvg, kIco, kBmp, kGif, kJpeg, kWebp };

bool StartsWith(std::span<const std::uint8_t> head, std::string_view signature, std::size_t at = 0)
{
    // The length test comes first, so a short head gives false instead of being read past its end.
    // The cast matters where char is signed: '\xFF' would otherwise compare as -1, not 255.
    return head.size() >= at + signature.size() &&
        std::equal(signature.begin(), signature.end(), head.begin() + std::ptrdiff_t(at),
                   [](char expected, std::uint8_t byte) { return std::uint8_t(expected) == byte; });
}

// SVG is XML text: after a byte-order mark and white space, its prolog, a comment, a doctype or
// the root itself.
bool LooksLikeSvg(std::span<const std::uint8_t> head)
{
    std::size_t at = StartsWith(head, "\xEF\xBB\xBF") ? 3 : 0;
    while (at < head.size() && std::isspace(head[at]))
        ++at;
    for (const std::string_view start : {"<?xml", "<svg", "<!DOCTYPE svg", "<!--"})
        if (StartsWith(head, start, at))
            return true;
    return false;
}

// The kind a signature says, or -1.
int KindBySignature(std::span<const std::uint8_t> head)
{
    if (IsPng(head))
        return kPng;
    if (StartsWith(head, "BM"))
        return kBmp;
    if (StartsWith(head, "GIF87a") || StartsWith(head, "GIF89a"))
        return kGif;
    if (StartsWith(head, "\xFF\xD8\xFF"))
        return kJpeg;
    // RIFF is a container other formats use too, so the form name at byte 8, after the 4-byte
    // size, decides.
    if (StartsWith(head, "RIFF") && StartsWith(head, "WEBP", 8))
        return kWebp;
    // An icon directory: reserved 0, type 1, at least one picture.
    if (StartsWith(head, std::string_view("\0\0\1\0", 4)) && head.size() >= 6 && (head[4] | head[5]) != 0)
        return kIco;
    if (LooksLikeSvg(head))
        return kSvg;
    return -1;
}

std::string LowerSuffix(const std::string& fileName)
{
    const std::size_t dot = fileName.find_last_of('.');
    const std::size_t slash = fileName.find_last_of("/\\");
    // A dot before the last slash belongs to a folder: "icons.d/logo" has its dot at 5 and its
    // slash at 7, so no suffix.
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return {};
    std::string suffix = fileName.substr(dot + 1);
    // Taking unsigned char keeps bytes above 127 from reaching tolower as negative numbers, which
    // it does not allow.
    std::transform(suffix.begin(), suffix.end(), suffix.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return suffix;
}

// A folder the build puts the reader in, where this program runs from the build tree.
std::filesystem::path BuildTreeReaderFolder(const std::filesystem::path& here)
{
#if defined(TOVRIN_BUILD_TREE) && defined(TOVRIN_BUILD_READER_FOLDER)
    const std::filesystem::path relative =
        here.lexically_normal().lexically_relative(std::filesystem::path(TOVRIN_BUILD_TREE).lexically_normal());
    // A path outside the build tree comes out starting with "..", or empty where the two have no
    // common root.
    if (!relative.empty() && *relative.begin() != "..")
        return TOVRIN_BUILD_READER_FOLDER;
#else
    (void)here;
#endif
    return {};
}

}  // namespace

const std::vector<TArtworkKind>& ArtworkKinds()
{
    // Static and const, so the pointers the lookups return stay valid after they return. The
    // trailing true marks SVG as a drawing.
    static const std::vector<TArtworkKind> kinds = {
        {"PNG", nullptr, "PNG Images", {"png"}},   {"SVG", "svg", "SVG Drawings", {"svg", "svgz"}, true},
        {"ICO", "ico", "Windows Icons", {"ico"}},  {"BMP", nullptr, "Bitmap Images", {"bmp"}},
        {"GIF", "gif", "GIF Images", {"gif"}},     {"JPEG", "jpeg", "JPEG Images", {"jpg", "jpeg"}},
        {"WEBP", "webp", "WebP Images", {"webp"}},
    };
    return kinds;
}

const TArtworkKind* ArtworkKindOfName(const std::string& fileName)
{
    const std::string suffix = LowerSuffix(fileName);
    for (const TArtworkKind& kind : ArtworkKinds())
        for (const char* known : kind.suffixes)
            if (suffix == known)
                return &kind;
    return nullptr;
}

const TArtworkKind* ArtworkKindOf(std::span<const std::uint8_t> head, const std::string& fileName)
{
    // Bytes win over the name: a PNG named logo.jpg is read as a PNG. A compressed .svgz matches
    // no signature, so its suffix decides.
    if (const int byBytes = KindBySignature(head); byBytes >= 0)
        return &ArtworkKinds()[std::size_t(byBytes)];
    return ArtworkKindOfName(fileName);
}

std::filesystem::path ArtworkReaderPath()
{
    // An empty variable counts as unset. One that names no regular file gives an empty path,
    // without falling back to the search below.
    if (const char* named = std::getenv("TOVRIN_ARTWORK_READER"); named && *named) {
        std::error_code ignored;
        return std::filesystem::is_regular_file(PathFromUtf8(named), ignored) ? PathFromUtf8(named)
                                                                              : std::filesystem::path();
    }
    const std::filesystem::path here = ThisProgramFolder();
    return FindArtworkReader({here, here / ".." / "libexec" / "tovrin-skin-builder", BuildTreeReaderFolder(here)});
}

TArtwork ReadArtworkFile(const std::filesystem::path& file, int iconSize, std::vector<TPngText>* texts, int seconds,
                         const std::atomic<bool>* cancelled, TReaderSession* session)
{
    // Opening first gives every kind the same "Cannot open file" message.
    TFileSource source(file);
    const std::string name = DisplayName(file);
    const TArtworkKind* kind = ArtworkKindOf(source.Read(0, kArtworkHeadBytes), name);
    // Cleared before the kinds part ways, since only the PNG road is given texts to fill.
    if (texts)
        texts->clear();
    if (kind && kind->readerFormat && session)
        return {session->Read(ArtworkReaderPath(), name, kind->name, kind->readerFormat, iconSize, seconds, cancelled),
                kind->drawing};
    if (kind && kind->readerFormat)
        return {ReadInReaderProcess(ArtworkReaderPath(), name, kind->name, kind->readerFormat, iconSize, seconds,
                                    cancelled),
                kind->drawing};
    // PNG and BMP both have no reader format, so the name tells them apart.
    if (kind && std::string_view(kind->name) == "PNG")
        return {ReadPng(source, texts), false};
    // A BMP, or a file of no kind, which the BMP reader refuses as it refuses any.
    return {DecodeBmpArtwork(source), false};
}
