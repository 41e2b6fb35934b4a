#pragma once

// Which decoder takes a file of artwork, decided in one place for every road (the window, the
// theme skins, tovrin-skin): by the file's first bytes, and by its name's suffix only where the
// bytes say nothing, as for SVG without its XML prolog or a file cut short. PNG and BMP go to
// the core's own readers; every other kind to the artwork reader's process.

#include "formats/png_text.h"
#include "picture_limits.h"
#include "rgba_picture.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

struct TArtworkKind {
    // As messages name it: "PNG", "SVG", "JPEG".
    const char* name;
    // What the artwork reader is asked to read ("svg", "jpeg"); nullptr for the core's kinds.
    const char* readerFormat;
    // As a file dialog's filter names it.
    const char* description;
    std::vector<const char*> suffixes;
    // A drawing is rendered at the icon's size, so it is never scaled.
    bool drawing = false;
};

// Every kind, in the order a file dialog lists them.
const std::vector<TArtworkKind>& ArtworkKinds();

// How many of a file's first bytes ArtworkKindOf looks at.
inline constexpr std::size_t kArtworkHeadBytes = 256;

// The kind of a file whose first bytes are `head` and whose name is `fileName`; nullptr when
// neither says one.
const TArtworkKind* ArtworkKindOf(std::span<const std::uint8_t> head, const std::string& fileName);
// The kind a name's suffix says, nullptr for none: for choosing files before they are read.
const TArtworkKind* ArtworkKindOfName(const std::string& fileName);

// The artwork reader: TOVRIN_ARTWORK_READER where it names a file, else the first found beside
// this program, in the installed helpers' folder, or, for a program run from the build tree,
// where the build puts it. Empty when there is none.
std::filesystem::path ArtworkReaderPath();

struct TArtwork {
    TRgbaPicture picture;
    bool drawnAtIconSize = false;
};

// A file of artwork, by the decoder its kind names. A PNG's text chunks go to `texts` where given.
// Raises "Cannot open file …", "KIND image is not valid", "KIND image could not be read: REASON";
// a file of no kind, "Bitmap image is not valid". A reader process gets `seconds` at the most.
// `cancelled`, where given, stops a reader process soon after it turns true.
// `session`, where given, is the reader process the caller keeps for a run of files.
class TReaderSession;
TArtwork ReadArtworkFile(const std::filesystem::path& file, int iconSize, std::vector<TPngText>* texts = nullptr,
                         int seconds = kReaderWallSeconds, const std::atomic<bool>* cancelled = nullptr,
                         TReaderSession* session = nullptr);
