// Writes the one BMP form every reader takes: BITMAPFILEHEADER, BITMAPINFOHEADER, 24-bit rows.
// https://learn.microsoft.com/windows/win32/gdi/bitmap-storage
#include "formats/bmp_writer.h"

#include "errors.h"
#include "formats/bmp_format.h"
#include "formats/rows_24.h"

#include <algorithm>

namespace {

constexpr std::uint16_t kBitsPerPixel = 24;

class TLittleEndianWriter {
public:
    explicit TLittleEndianWriter(std::uint8_t* at) : at_(at) { }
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

// A few hundred kilobytes of rows at a time: little memory, few calls.
constexpr std::size_t kRowsBlockBytes = 256 * 1024;

struct TLayout {
    std::uint32_t width, height, rowBytes, imageSize, pixelOffset;
};

TLayout Layout(const TBitmap& bitmap)
{
    // A file of no pixels is one that no reader takes, ours included.
    if (bitmap.Width() <= 0 || bitmap.Height() <= 0)
        throw EInvalidImageSize();
    TLayout layout {};
    layout.width = std::uint32_t(bitmap.Width());
    layout.height = std::uint32_t(bitmap.Height());
    // Rows are padded to four bytes.
    layout.rowBytes = (layout.width * 3 + 3) & ~3u;
    layout.imageSize = layout.rowBytes * layout.height;
    layout.pixelOffset = kBmpFileHeaderSize + kBmpInfoHeaderSize;
    return layout;
}

void WriteHeaders(const TLayout& layout, std::uint8_t* out)
{
    TLittleEndianWriter header(out);
    header.U16(kBmpSignature);
    header.U32(layout.pixelOffset + layout.imageSize);
    header.U32(0);  // two reserved words
    header.U32(layout.pixelOffset);
    header.U32(kBmpInfoHeaderSize);
    header.U32(layout.width);
    header.U32(layout.height);  // positive: rows stored bottom-up
    header.U16(1);  // planes
    header.U16(kBitsPerPixel);
    header.U32(0);  // BI_RGB
    header.U32(layout.imageSize);
    header.U32(0);  // horizontal and vertical resolution: unspecified
    header.U32(0);
    header.U32(0);  // colours used and important: none, true colour
    header.U32(0);
}

// File rows `first` on, bottom row first, into `out`, padding included: `out` may be uninitialised.
void EncodeRows(const TBitmap& bitmap, const TLayout& layout, std::uint32_t first, std::uint32_t rows,
                std::uint8_t* out)
{
    const std::size_t pixelBytes = std::size_t(layout.width) * 3;
    for (std::uint32_t row = 0; row < rows; ++row) {
        std::uint8_t* at = out + std::size_t(row) * layout.rowBytes;
        Encode24Row(bitmap.ScanLine(int(layout.height - 1 - (first + row))), int(layout.width), at);
        std::fill(at + pixelBytes, at + layout.rowBytes, std::uint8_t(0));
    }
}

}  // namespace

std::uint64_t BmpFileSize(const TBitmap& bitmap)
{
    const TLayout layout = Layout(bitmap);
    return std::uint64_t(layout.pixelOffset) + layout.imageSize;
}

TFileBytes EncodeBmp(const TBitmap& bitmap)
{
    const TLayout layout = Layout(bitmap);
    TFileBytes file(layout.pixelOffset + layout.imageSize);
    WriteHeaders(layout, file.data());
    EncodeRows(bitmap, layout, 0, layout.height, file.data() + layout.pixelOffset);
    return file;
}

void WriteBmp(const TBitmap& bitmap, const TFilePut& put)
{
    const TLayout layout = Layout(bitmap);
    std::uint8_t headers[kBmpFileHeaderSize + kBmpInfoHeaderSize] = {};
    WriteHeaders(layout, headers);
    if (!put(headers))
        return;
    const std::uint32_t rowsPerBlock = std::max<std::uint32_t>(1, std::uint32_t(kRowsBlockBytes / layout.rowBytes));
    std::vector<std::uint8_t> block(std::size_t(std::min(rowsPerBlock, layout.height)) * layout.rowBytes);
    for (std::uint32_t done = 0; done < layout.height;) {
        const std::uint32_t rows = std::min(rowsPerBlock, layout.height - done);
        EncodeRows(bitmap, layout, done, rows, block.data());
        if (!put({block.data(), std::size_t(rows) * layout.rowBytes}))
            return;
        done += rows;
    }
}
