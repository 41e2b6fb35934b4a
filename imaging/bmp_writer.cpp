// Writes the one BMP form every reader takes: BITMAPFILEHEADER, BITMAPINFOHEADER, 24-bit rows.
// https://learn.microsoft.com/windows/win32/gdi/bitmap-storage
#include "bmp_writer.h"

#include "errors.h"

#include <algorithm>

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

namespace {

// A few hundred kilobytes of rows at a time: little memory, few calls.
constexpr std::size_t kRowsBlockBytes = 256 * 1024;

}  // namespace

void WriteBmp(const TBitmap& bitmap, const TFilePut& put)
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

    std::uint8_t headers[kFileHeaderSize + kInfoHeaderSize] = {};
    TLittleEndianWriter header(headers);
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
    if (!put(headers))
        return;

    const std::uint32_t rowsPerBlock = std::max<std::uint32_t>(1, std::uint32_t(kRowsBlockBytes / rowBytes));
    std::vector<std::uint8_t> block(std::size_t(std::min(rowsPerBlock, height)) * rowBytes);
    for (std::uint32_t done = 0; done < height;) {
        const std::uint32_t rows = std::min(rowsPerBlock, height - done);
        for (std::uint32_t row = 0; row < rows; ++row) {
            std::uint8_t* out = block.data() + std::size_t(row) * rowBytes;
            const TColor* in = bitmap.ScanLine(int(height - 1 - (done + row)));
            for (std::uint32_t x = 0; x < width; ++x) {
                *out++ = GetBValue(in[x]);
                *out++ = GetGValue(in[x]);
                *out++ = GetRValue(in[x]);
            }
            std::fill(out, block.data() + std::size_t(row + 1) * rowBytes, std::uint8_t(0));
        }
        if (!put({block.data(), std::size_t(rows) * rowBytes}))
            return;
        done += rows;
    }
}

std::vector<std::uint8_t> EncodeBmp(const TBitmap& bitmap)
{
    std::vector<std::uint8_t> file;
    WriteBmp(bitmap, [&](std::span<const std::uint8_t> piece) {
        file.insert(file.end(), piece.begin(), piece.end());
        return true;
    });
    return file;
}
