#pragma once

#include "bitmap.h"
#include "color.h"
#include "formats/bmp_format.h"
#include "picture_limits.h"
#include "platform/byte_source.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// What the headers of a BMP file say, checked and with its colour table read.
struct TBmpInfo {
    std::uint32_t headerSize = 0;  // 12 for the core header, 40 or more otherwise
    int width = 0;
    int height = 0;  // always positive; see topDown
    bool topDown = false;
    int bitsPerPixel = 0;
    std::uint32_t compression = BI_RGB;
    std::array<std::uint32_t, 3> masks {};  // red, green, blue, for 16 and 32 bits per pixel
    std::uint32_t alphaMask = 0;  // from version 3 headers and alpha bit fields; 0 for none
    std::vector<TColor> palette;  // at most 2^bitsPerPixel entries
    std::uint64_t pixelOffset = 0;  // where the pixel data starts
    std::uint64_t pixelBytes = 0;  // how much of it the decoder may read

    std::uint64_t RowBytes() const { return (std::uint64_t(width) * std::uint64_t(bitsPerPixel) + 31) / 32 * 4; }
};

bool IsRunLength(const TBmpInfo& info);

// What a file cut short inside its pixel data leaves out: the rows it does not hold whole, which
// load black. Run-length codes are cut short where they stop before their end-of-picture code.
struct TCutShort {
    int missingRows = 0;
    int rows = 0;
    explicit operator bool() const { return missingRows > 0; }
};
// From the headers alone; run-length data needs its codes read, by the overload with the source.
TCutShort CutShortOf(const TBmpInfo& info);
TCutShort CutShortOf(TByteSource& source, const TBmpInfo& info);
// "cut short: 3 of 32 rows missing"
std::string CutShortText(const TCutShort& cutShort);

// Reads and checks the file and information headers, the colour masks and the colour table.
// Raises "Bitmap image is not valid" or "Stream read error".
TBmpInfo ReadBmpInfo(TByteSource& source);

// Reads the whole picture once the headers have been read. Pixels the file does not hold are black.
TBitmap DecodeBmp(TByteSource& source, const TBmpInfo& info);
// Into `pixels`, whose memory is used again when it is large enough. Rows are read from the
// source a block at a time; a source that fails part-way leaves `pixels` partly decoded. Says what
// the file left out.
TCutShort DecodeBmp(TByteSource& source, const TBmpInfo& info, TPixels& pixels);

// An n-bit channel value scaled to 8 bits: round(v × 255 / (2^n − 1)).
std::uint8_t ScaleChannel(std::uint32_t value, int bits);
