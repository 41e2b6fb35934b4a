#include "formats/artwork_reader.h"

#include "errors.h"
#include "formats/bmp_reader.h"
#include "formats/png_reader.h"
#include "picture_limits.h"

#include <bit>
#include <string>

namespace {

// The alpha of each 16- or 32-bit pixel through `mask`, rows as the file stores them. Pixels the
// file does not hold stay transparent.
void ReadAlpha(const TBmpInfo& info, std::span<const std::uint8_t> data, std::uint32_t mask, TRgbaPicture& picture)
{
    const int shift = std::countr_zero(mask);
    const int bits = std::bit_width(mask >> shift);
    const std::size_t bytesPerPixel = std::size_t(info.bitsPerPixel / 8);
    const std::uint64_t rowBytes = info.RowBytes();
    for (int fileRow = 0; fileRow < info.height; ++fileRow) {
        const int y = info.topDown ? fileRow : info.height - 1 - fileRow;
        const std::uint64_t rowStart = std::uint64_t(fileRow) * rowBytes;
        TRgba* out = picture.ScanLine(y);
        for (int x = 0; x < info.width; ++x) {
            const std::uint64_t at = rowStart + std::uint64_t(x) * bytesPerPixel;
            std::uint8_t alpha = 0;
            if (at + bytesPerPixel <= data.size()) {
                std::uint32_t pixel = 0;
                for (std::size_t byte = 0; byte < bytesPerPixel; ++byte)
                    pixel |= std::uint32_t(data[std::size_t(at + byte)]) << (8 * byte);
                alpha = ScaleChannel((pixel & mask) >> shift, bits);
            }
            out[x].alpha = alpha;
        }
    }
}

// Plain 32-bit files have a fourth byte that most writers leave 0; only a file that sets it in
// some pixel means it as alpha.
// Their rows need no padding, so every fourth byte is a pixel's.
bool FourthByteUsed(std::span<const std::uint8_t> data)
{
    for (std::size_t at = 3; at < data.size(); at += 4)
        if (data[at] != 0)
            return true;
    return false;
}

}  // namespace

TRgbaPicture DecodeBmpArtwork(TByteSource& source)
{
    const TBmpInfo info = ReadBmpInfo(source);
    TRgbaPicture picture = OpaqueRgba(DecodeBmp(source, info));
    if (info.bitsPerPixel != 16 && info.bitsPerPixel != 32)
        return picture;
    std::uint32_t mask = info.alphaMask;
    const auto data = source.Read(info.pixelOffset, std::size_t(info.pixelBytes));
    if (mask == 0 && info.bitsPerPixel == 32 && info.compression == BI_RGB && FourthByteUsed(data))
        mask = 0xFF000000;
    if (mask != 0)
        ReadAlpha(info, data, mask, picture);
    return picture;
}

TRgbaPicture DecodeArtwork(std::span<const std::uint8_t> bytes, std::vector<TPngText>* texts)
{
    if (IsPng(bytes))
        return DecodePng(bytes, texts);
    if (texts)
        texts->clear();
    TMemorySource source(bytes);
    return DecodeBmpArtwork(source);
}

TRgbaPicture ReadArtwork(const std::filesystem::path& fileName, std::vector<TPngText>* texts)
{
    TFileSource source(fileName);
    // A BMP is read as far as its headers say.
    if (!IsPng(source.Read(0, kPngHeadBytes))) {
        if (texts)
            texts->clear();
        return DecodeBmpArtwork(source);
    }
    return ReadPng(source, texts);
}
