// Reading a BMP file's headers, a stage each in the order the file has them: the file header, the
// core or information header, the colour masks, the colour table, and where the rows are. Layout as
// Microsoft documents it: https://learn.microsoft.com/windows/win32/gdi/bitmap-storage
#include "formats/bmp_reader.h"

#include "errors.h"
#include "formats/little_endian.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>

namespace {

// 64 bits, so that its sums with the sizes a file declares cannot wrap.
constexpr std::uint64_t kFileHeaderSize = kBmpFileHeaderSize;

// Exactly `count` bytes from `offset`, copied out of the source's short-lived view.
std::vector<std::uint8_t> ReadExactly(TByteSource& source, std::uint64_t offset, std::size_t count)
{
    const auto bytes = source.Read(offset, count);
    if (bytes.size() != count)
        throw EReadError();
    return {bytes.begin(), bytes.end()};
}

bool IsKnownDepth(int bitsPerPixel, bool coreHeader)
{
    switch (bitsPerPixel) {
    case 1:
    case 4:
    case 8:
    case 24:
        return true;
    case 16:
    case 32:
        return !coreHeader;
    default:
        return false;
    }
}

bool CompressionFitsDepth(std::uint32_t compression, int bitsPerPixel)
{
    switch (compression) {
    case BI_RGB:
        return true;
    case BI_RLE8:
        return bitsPerPixel == 8;
    case BI_RLE4:
        return bitsPerPixel == 4;
    case BI_BITFIELDS:
    case BI_ALPHABITFIELDS:
        return bitsPerPixel == 16 || bitsPerPixel == 32;
    default:
        return false;
    }
}

bool IsBitFields(std::uint32_t compression)
{
    return compression == BI_BITFIELDS || compression == BI_ALPHABITFIELDS;
}

// Worst case of a sane run-length stream: two bytes a pixel, an end-of-line code a row. Reading
// more than this of a huge file would only feed codes that fall outside the picture.
std::uint64_t RunLengthReadLimit(const TBmpInfo& info)
{
    return 4 * std::uint64_t(info.width) * std::uint64_t(info.height) + 4 * std::uint64_t(info.height) + 1024;
}

}  // namespace

bool IsRunLength(const TBmpInfo& info)
{
    return info.compression == BI_RLE8 || info.compression == BI_RLE4;
}

namespace {

// The headers' fields as the file has them, before they are checked.
struct TBmpHeaders {
    std::uint32_t pixelOffset = 0;  // the file header's
    std::uint32_t size = 0;  // the information header's own size
    bool core = false;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::uint32_t planes = 0;
    std::uint32_t bitsPerPixel = 0;
    std::uint32_t compression = BI_RGB;
    std::uint32_t imageSize = 0;
    std::uint32_t coloursUsed = 0;
    std::array<std::uint32_t, 3> masks {};  // where the header holds them
    bool headerMasks = false;
    std::uint32_t alphaMask = 0;
};

// The file header, and the size of the information header after it. The file header is read
// whole before its signature is looked at.
TBmpHeaders ReadFileHeader(TByteSource& source)
{
    const auto head = source.Read(0, kFileHeaderSize + 4);
    if (head.size() < kFileHeaderSize)
        throw EReadError();
    if (head[0] != 'B' || head[1] != 'M')
        throw EInvalidGraphic();
    if (head.size() < kFileHeaderSize + 4)
        throw EReadError();
    TBmpHeaders headers;
    headers.pixelOffset = U32(head, kBmpPixelOffsetAt);
    headers.size = U32(head, kFileHeaderSize);
    headers.core = headers.size == kBmpCoreHeaderSize;
    return headers;
}

void ReadCoreHeader(TByteSource& source, TBmpHeaders& headers)
{
    using At = TBmpCoreHeaderAt;
    const auto header = ReadExactly(source, kFileHeaderSize, kBmpCoreHeaderSize);
    headers.width = U16(header, At::width);
    headers.height = U16(header, At::height);
    headers.planes = U16(header, At::planes);
    headers.bitsPerPixel = U16(header, At::bitsPerPixel);
}

// BITMAPINFOHEADER or a later version; one longer than the longest known is read that far.
void ReadInfoHeader(TByteSource& source, std::uint64_t fileSize, TBmpHeaders& headers)
{
    using At = TBmpInfoHeaderAt;
    if (headers.size < kBmpInfoHeaderSize)
        throw EInvalidGraphic();
    if (kFileHeaderSize + headers.size > fileSize)
        throw EReadError();
    const auto header = ReadExactly(source, kFileHeaderSize, std::min(headers.size, kBmpV5HeaderSize));
    headers.width = I32(header, At::width);
    headers.height = I32(header, At::height);
    headers.planes = U16(header, At::planes);
    headers.bitsPerPixel = U16(header, At::bitsPerPixel);
    headers.compression = U32(header, At::compression);
    headers.coloursUsed = U32(header, At::coloursUsed);
    if (headers.width <= 0 || headers.height == 0 || headers.height == std::numeric_limits<std::int32_t>::min())
        throw EInvalidGraphic();
    if (headers.size >= kBmpV3HeaderSize)
        headers.alphaMask = U32(header, At::alphaMask);
    headers.imageSize = U32(header, At::imageSize);
    if (headers.size >= kBmpV2HeaderSize && IsBitFields(headers.compression)) {
        headers.masks = {U32(header, At::redMask), U32(header, At::greenMask), U32(header, At::blueMask)};
        headers.headerMasks = true;
    }
}

// The picture the headers describe, once they hold together.
TBmpInfo CheckHeaders(const TBmpHeaders& headers)
{
    TBmpInfo info;
    info.headerSize = headers.size;
    info.bitsPerPixel = int(headers.bitsPerPixel);
    info.compression = headers.compression;
    info.alphaMask = headers.alphaMask;
    if (headers.headerMasks)
        info.masks = headers.masks;
    info.width = headers.width;
    info.topDown = headers.height < 0;
    info.height = info.topDown ? -headers.height : headers.height;
    if (headers.planes != 1 || !IsKnownDepth(info.bitsPerPixel, headers.core) ||
        !CompressionFitsDepth(info.compression, info.bitsPerPixel))
        throw EInvalidGraphic();
    if (info.width <= 0 || info.height <= 0)
        throw EInvalidGraphic();
    if (std::uint64_t(info.width) * std::uint64_t(info.height) > kMaxPicturePixels)
        throw EInvalidGraphic(TooManyPixels());
    if (IsRunLength(info) && info.topDown)
        throw EInvalidGraphic();
    if (info.compression == BI_RGB && info.bitsPerPixel > 8)
        info.masks = DefaultMasks(info.bitsPerPixel);
    return info;
}

// The bit-field masks that follow a header too short to hold them; returns the bytes they take.
// Only a header that has passed its checks has its masks read after it.
std::uint64_t ReadMasksAfterHeader(TByteSource& source, const TBmpHeaders& headers, TBmpInfo& info)
{
    if (headers.core || !IsBitFields(info.compression) || headers.size >= kBmpV2HeaderSize)
        return 0;
    const std::uint64_t size = info.compression == BI_ALPHABITFIELDS ? 16 : 12;
    const auto masks = ReadExactly(source, kFileHeaderSize + headers.size, std::size_t(size));
    info.masks = {U32(masks, 0), U32(masks, 4), U32(masks, 8)};
    if (info.compression == BI_ALPHABITFIELDS)
        info.alphaMask = U32(masks, 12);
    return size;
}

// The colour table from `tableStart`, into the palette; returns where it ends.
std::uint64_t ReadColourTable(TByteSource& source, const TBmpHeaders& headers, std::uint64_t tableStart,
                              std::uint64_t fileSize, TBmpInfo& info)
{
    const std::uint64_t entrySize = headers.core ? 3 : 4;
    const bool indexed = info.bitsPerPixel <= 8;
    std::uint32_t count = headers.coloursUsed;
    if (indexed && count == 0)
        count = 1u << info.bitsPerPixel;
    std::uint64_t tableEnd = tableStart + std::uint64_t(count) * entrySize;
    // A true-colour file's table is optional and unused; a count that runs past the file is ignored.
    if (!indexed)
        return tableEnd > fileSize ? tableStart : tableEnd;
    // Some writers store fewer entries than the count says and point at the pixels after them: the
    // pixel offset then ends the table.
    if (headers.pixelOffset > tableStart && headers.pixelOffset < tableEnd) {
        count = std::uint32_t((headers.pixelOffset - tableStart) / entrySize);
        tableEnd = tableStart + std::uint64_t(count) * entrySize;
    }
    if (tableEnd > fileSize)
        throw EReadError();
    // Entries past what the depth can index are never used, so they are never read.
    const std::uint32_t used = std::min(count, 1u << info.bitsPerPixel);
    const auto table = ReadExactly(source, tableStart, std::size_t(used * entrySize));
    info.palette.reserve(used);
    for (std::size_t entry = 0; entry < used; ++entry) {
        const std::size_t at = entry * std::size_t(entrySize);
        info.palette.push_back(RGB(table[at + 2], table[at + 1], table[at]));
    }
    return tableEnd;
}

// Where the pixels start and how much of the file the decoder may read of them. Files with a gap
// before their pixels are common, so the header's offset wins where it can.
void PlacePixels(const TBmpHeaders& headers, std::uint64_t tableEnd, std::uint64_t fileSize, TBmpInfo& info)
{
    const std::uint64_t offset = headers.pixelOffset;
    info.pixelOffset = (offset < fileSize && offset >= tableEnd) ? offset : tableEnd;
    const std::uint64_t available = fileSize > info.pixelOffset ? fileSize - info.pixelOffset : 0;
    std::uint64_t wanted = IsRunLength(info) ? RunLengthReadLimit(info) : info.RowBytes() * std::uint64_t(info.height);
    // A compressed file says how much of it is pixel data; an uncompressed one is what its rows take.
    if (info.compression != BI_RGB && headers.imageSize != 0)
        wanted = std::min<std::uint64_t>(wanted, headers.imageSize);
    info.pixelBytes = std::min(available, wanted);
}

}  // namespace

TBmpInfo ReadBmpInfo(TByteSource& source)
{
    const std::uint64_t fileSize = source.Size();
    TBmpHeaders headers = ReadFileHeader(source);
    if (headers.core)
        ReadCoreHeader(source, headers);
    else
        ReadInfoHeader(source, fileSize, headers);
    TBmpInfo info = CheckHeaders(headers);
    const std::uint64_t masksSize = ReadMasksAfterHeader(source, headers, info);
    const std::uint64_t tableEnd =
        ReadColourTable(source, headers, kFileHeaderSize + headers.size + masksSize, fileSize, info);
    PlacePixels(headers, tableEnd, fileSize, info);
    return info;
}
