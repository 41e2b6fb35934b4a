#pragma once

// The layout of a Windows BMP file, as Microsoft documents it:
// https://learn.microsoft.com/windows/win32/gdi/bitmap-storage

#include <array>
#include <cstddef>
#include <cstdint>

// "BM", the first two bytes of every BMP file, as a little-endian word.
constexpr std::uint16_t kBmpSignature = 0x4D42;

// BITMAPFILEHEADER: "BM", file size, two reserved words, pixel offset.
constexpr std::uint32_t kBmpFileHeaderSize = 14;
// Where it keeps the offset of the pixels from the start of the file.
constexpr std::size_t kBmpPixelOffsetAt = 10;

// The sizes of the information headers, each the one before it and more.
constexpr std::uint32_t kBmpCoreHeaderSize = 12;  // BITMAPCOREHEADER: 16-bit sizes, 3-byte colour table
constexpr std::uint32_t kBmpInfoHeaderSize = 40;  // BITMAPINFOHEADER
constexpr std::uint32_t kBmpV2HeaderSize = 52;  // adds the red, green and blue masks
constexpr std::uint32_t kBmpV3HeaderSize = 56;  // adds the alpha mask
constexpr std::uint32_t kBmpV4HeaderSize = 108;  // BITMAPV4HEADER: colour space
constexpr std::uint32_t kBmpV5HeaderSize = 124;  // BITMAPV5HEADER: the longest known

// Where BITMAPCOREHEADER keeps its fields, from its start; each a 16-bit word.
struct TBmpCoreHeaderAt {
    static constexpr std::size_t width = 4, height = 6, planes = 8, bitsPerPixel = 10;
};

// Where BITMAPINFOHEADER and the versions after it keep their fields, from their start. Width and
// height are signed 32-bit numbers (a negative height: rows top down), planes and depth 16-bit
// words, the rest 32-bit; the masks are there from version 2 on, the alpha mask from version 3.
struct TBmpInfoHeaderAt {
    static constexpr std::size_t width = 4, height = 8, planes = 12, bitsPerPixel = 14, compression = 16,
                                 imageSize = 20, coloursUsed = 32, redMask = 40, greenMask = 44, blueMask = 48,
                                 alphaMask = 52;
};

// The masks of a true-colour file without bit fields: 5-5-5 in 16 bits, 8-8-8 in 24 and 32.
inline std::array<std::uint32_t, 3> DefaultMasks(int bitsPerPixel)
{
    if (bitsPerPixel == 16)
        return {0x7C00, 0x03E0, 0x001F};
    return {0x00FF0000, 0x0000FF00, 0x000000FF};
}

// Compression values of the information header.
enum TBmpCompression : std::uint32_t {
    BI_RGB = 0,
    BI_RLE8 = 1,
    BI_RLE4 = 2,
    BI_BITFIELDS = 3,
    BI_ALPHABITFIELDS = 6,
};
