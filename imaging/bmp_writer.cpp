// Writes the one BMP form every reader takes: BITMAPFILEHEADER, BITMAPINFOHEADER, 24-bit rows.
// https://learn.microsoft.com/windows/win32/gdi/bitmap-storage
#include "bmp_writer.h"

#include "errors.h"

namespace {

constexpr std::uint32_t kFileHeaderSize = 14;
constexpr std::uint32_t kInfoHeaderSize = 40;
constexpr std::uint16_t kBitsPerPixel = 24;

class TLittleEndianWriter {
public:
    explicit TLittleEndianWriter(std::uint8_t* at) : at_(at) {}
    void U16(std::uint16_t value)
    {
        *at_++ = std::uint8_t(value);
        *at_++ = std::uint8_t(value >> 8);
    }
    void U32(std::uint32_t value)
    {
        U16(std::uint16_t(value));
        U16(std::uint16_t(value >> 16));
    }

private:
    std::uint8_t* at_;
};

}  // namespace

std::vector<std::uint8_t> EncodeBmp(const TBitmap& bitmap)
{
    // A file of no pixels is one that no reader takes, ours included.
    if (bitmap.Width() <= 0 || bitmap.Height() <= 0)
        throw EInvalidImageSize();
    const std::uint32_t width = std::uint32_t(bitmap.Width());
    const std::uint32_t height = std::uint32_t(bitmap.Height());
    // Rows are padded to four bytes.
    const std::uint32_t rowBytes = (width * 3 + 3) & ~3u;
    const std::uint32_t imageSize = rowBytes * height;
    const std::uint32_t pixelOffset = kFileHeaderSize + kInfoHeaderSize;
    std::vector<std::uint8_t> file(pixelOffset + imageSize);

    TLittleEndianWriter header(file.data());
    header.U16(0x4D42);  // "BM"
    header.U32(pixelOffset + imageSize);
    header.U32(0);  // two reserved words
    header.U32(pixelOffset);
    header.U32(kInfoHeaderSize);
    header.U32(width);
    header.U32(height);  // positive: rows stored bottom-up
    header.U16(1);       // planes
    header.U16(kBitsPerPixel);
    header.U32(0);  // BI_RGB
    header.U32(imageSize);
    header.U32(0);  // horizontal and vertical resolution: unspecified
    header.U32(0);
    header.U32(0);  // colours used and important: none, true colour
    header.U32(0);

    for (std::uint32_t y = 0; y < height; ++y) {
        std::uint8_t* out = file.data() + pixelOffset + std::size_t(height - 1 - y) * rowBytes;
        const TColor* in = bitmap.ScanLine(int(y));
        for (std::uint32_t x = 0; x < width; ++x) {
            *out++ = GetBValue(in[x]);
            *out++ = GetGValue(in[x]);
            *out++ = GetRValue(in[x]);
        }
    }
    return file;
}
