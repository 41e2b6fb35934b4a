#include "formats/artwork_reader.h"

#include "errors.h"
#include "formats/bmp_reader.h"
#include "formats/png_reader.h"
#include "picture_limits.h"

#include <bit>
#include <string>

namespace {

// How the alpha of a 16- or 32-bit pixel is read through `mask`.
struct TAlphaField {
    TAlphaField(const TBmpInfo& info, std::uint32_t alphaMask)
        : bytesPerPixel(std::size_t(info.bitsPerPixel / 8)), mask(alphaMask), shift(std::countr_zero(alphaMask)),
          bits(std::bit_width(mask >> shift))
    {
    }
    std::uint8_t Of(const std::uint8_t* bytes) const
    {
        std::uint32_t pixel = 0;
        for (std::size_t byte = 0; byte < bytesPerPixel; ++byte)
            pixel |= std::uint32_t(bytes[byte]) << (8 * byte);
        return ScaleChannel((pixel & mask) >> shift, bits);
    }

    std::size_t bytesPerPixel;
    std::uint32_t mask;
    int shift;
    int bits;
};

// The alpha of each 16- or 32-bit pixel through `mask`, rows as the file stores them. Pixels the
// file does not hold stay transparent.
void ReadAlpha(const TBmpInfo& info, std::span<const std::uint8_t> data, std::uint32_t mask, TRgbaPicture& picture)
{
    const TAlphaField field(info, mask);
    const std::uint64_t rowBytes = info.RowBytes();
    for (int fileRow = 0; fileRow < info.height; ++fileRow) {
        const int y = info.topDown ? fileRow : info.height - 1 - fileRow;
        const std::uint64_t rowStart = std::uint64_t(fileRow) * rowBytes;
        TRgba* out = picture.ScanLine(y);
        for (int x = 0; x < info.width; ++x) {
            const std::uint64_t at = rowStart + std::uint64_t(x) * field.bytesPerPixel;
            out[x].alpha = at + field.bytesPerPixel <= data.size() ? field.Of(data.data() + at) : 0;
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

// The bits of each pixel that are its alpha; 0 for a file without.
std::uint32_t AlphaMaskOf(const TBmpInfo& info, std::span<const std::uint8_t> data)
{
    if (info.bitsPerPixel != 16 && info.bitsPerPixel != 32)
        return 0;
    if (info.alphaMask == 0 && info.bitsPerPixel == 32 && info.compression == BI_RGB && FourthByteUsed(data))
        return 0xFF000000;
    return info.alphaMask;
}

}  // namespace

TRgbaPicture DecodeBmpArtwork(TByteSource& source)
{
    const TBmpInfo info = ReadBmpInfo(source);
    TRgbaPicture picture = OpaqueRgba(DecodeBmp(source, info));
    if (info.bitsPerPixel != 16 && info.bitsPerPixel != 32)
        return picture;
    const auto data = source.Read(info.pixelOffset, std::size_t(info.pixelBytes));
    if (const std::uint32_t mask = AlphaMaskOf(info, data))
        ReadAlpha(info, data, mask, picture);
    return picture;
}

bool BmpCarriesAlpha(TByteSource& source)
{
    const TBmpInfo info = ReadBmpInfo(source);
    if (info.bitsPerPixel != 16 && info.bitsPerPixel != 32)
        return false;
    const auto data = source.Read(info.pixelOffset, std::size_t(info.pixelBytes));
    const std::uint32_t mask = AlphaMaskOf(info, data);
    if (mask == 0)
        return false;
    const TAlphaField field(info, mask);
    const std::uint64_t rowBytes = info.RowBytes();
    // Only the pixels the file holds: those it leaves out are no alpha of its own.
    for (int fileRow = 0; fileRow < info.height; ++fileRow) {
        const std::uint64_t rowStart = std::uint64_t(fileRow) * rowBytes;
        for (int x = 0; x < info.width; ++x) {
            const std::uint64_t at = rowStart + std::uint64_t(x) * field.bytesPerPixel;
            if (at + field.bytesPerPixel > data.size())
                return false;
            if (field.Of(data.data() + at) != 255)
                return true;
        }
    }
    return false;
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
