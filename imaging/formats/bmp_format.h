#pragma once

// The layout of a Windows BMP file, as Microsoft documents it:
// https://learn.microsoft.com/windows/win32/gdi/bitmap-storage

#include <cstdint>

// "BM", the first two bytes of every BMP file, as a little-endian word.
constexpr std::uint16_t kBmpSignature = 0x4D42;

// BITMAPFILEHEADER: "BM", file size, two reserved words, pixel offset.
constexpr std::uint32_t kBmpFileHeaderSize = 14;

// The sizes of the information headers, each the one before it and more.
constexpr std::uint32_t kBmpCoreHeaderSize = 12;  // BITMAPCOREHEADER: 16-bit sizes, 3-byte colour table
constexpr std::uint32_t kBmpInfoHeaderSize = 40;  // BITMAPINFOHEADER
constexpr std::uint32_t kBmpV2HeaderSize = 52;  // adds the red, green and blue masks
constexpr std::uint32_t kBmpV3HeaderSize = 56;  // adds the alpha mask
constexpr std::uint32_t kBmpV4HeaderSize = 108;  // BITMAPV4HEADER: colour space
constexpr std::uint32_t kBmpV5HeaderSize = 124;  // BITMAPV5HEADER: the longest known

// Compression values of the information header.
enum TBmpCompression : std::uint32_t {
    BI_RGB = 0,
    BI_RLE8 = 1,
    BI_RLE4 = 2,
    BI_BITFIELDS = 3,
    BI_ALPHABITFIELDS = 6,
};
