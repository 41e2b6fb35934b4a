/*
 * Builds BMP files in memory from arithmetic patterns, so each run decodes the same bytes. A row
 * of the format table is called with a size, has its pattern evaluated for each pixel, and hands
 * the values to the builder, which returns the file's bytes. Nothing is cached here; callers keep
 * the result.
 */
#pragma once

// The pictures the BMP benchmarks decode, made in memory: every variant the reader has a row
// decoder for, with the short runs of colour and index that toolbar art has.

#include "color.h"

#include "bmp_builder.h"

#include <cstdint>
#include <string>
#include <vector>

struct Size {
    int width;
    int height;
    std::string name;
};

// Colour and index patterns with short runs, as toolbar art has.
inline std::uint32_t Index(int x, int y)
{
    // Stays within 0 to 250, so it fits a 256-entry palette: at (4095, 4095), 511 + 1023 = 1534,
    // and 1534 % 251 = 28.
    return std::uint32_t((x / 8 + y / 4) % 251);
}
inline TColor Colour(int x, int y)
{
    // The casts wrap each channel to 8 bits: at x = 296, red is 37 * 7 = 259, stored as 3.
    return RGB(std::uint8_t(x / 8 * 7), std::uint8_t(y * 3), std::uint8_t((x / 8 + y) * 5));
}

// Row by row from y = 0. A plain function pointer, so the lambdas passed in cannot capture.
inline std::vector<std::uint32_t> Values(const Size& size, std::uint32_t (*value)(int, int))
{
    std::vector<std::uint32_t> values(std::size_t(size.width) * std::size_t(size.height));
    for (int y = 0; y < size.height; ++y)
        for (int x = 0; x < size.width; ++x)
            values[std::size_t(y) * std::size_t(size.width) + std::size_t(x)] = value(x, y);
    return values;
}

inline std::vector<TColor> Palette()
{
    std::vector<TColor> palette(256);
    for (std::size_t i = 0; i < palette.size(); ++i)
        palette[i] = RGB(std::uint8_t(i), std::uint8_t(255 - i), std::uint8_t(i * 7));
    return palette;
}

// The name becomes part of the benchmark names that PrintBars looks up; a renamed format shows
// there as "not measured".
struct Format {
    std::string name;
    std::vector<std::uint8_t> (*make)(const Size&);
};

inline const Format kFormats[] = {
    {"24bit",
     [](const Size& s) {
         return BmpBuilder {}
             .size(s.width, s.height)
             .pixels(Values(s, [](int x, int y) { return Colour(x, y); }))
             .build();
     }},
    {"32bit",
     [](const Size& s) {
         return BmpBuilder {}
             .size(s.width, s.height)
             .bitsPerPixel(32)
             .pixels(Values(s, [](int x, int y) { return Colour(x, y); }))
             .build();
     }},
    {"8bit",
     [](const Size& s) {
         return BmpBuilder {}
             .size(s.width, s.height)
             .bitsPerPixel(8)
             .palette(Palette())
             .pixels(Values(s, Index))
             .build();
     }},
    {"4bit",
     [](const Size& s) {
         std::vector<TColor> palette = Palette();
         // Index % 16 below keeps each index inside these 16 entries.
         palette.resize(16);
         return BmpBuilder {}
             .size(s.width, s.height)
             .bitsPerPixel(4)
             .palette(palette)
             .pixels(Values(s, [](int x, int y) { return Index(x, y) % 16; }))
             .build();
     }},
    {"1bit",
     [](const Size& s) {
         return BmpBuilder {}
             .size(s.width, s.height)
             .bitsPerPixel(1)
             .palette({clFuchsia, RGB(30, 90, 200)})
             .pixels(Values(s, [](int x, int y) { return Index(x, y) % 2; }))
             .build();
     }},
    {"rle8",
     [](const Size& s) {
         // The same indices and palette as 8bit, but handed over already compressed.
         return BmpBuilder {}
             .size(s.width, s.height)
             .bitsPerPixel(8)
             .palette(Palette())
             .rle8(EncodeRle8(Values(s, Index), s.width, s.height))
             .build();
     }},
    {"565",
     [](const Size& s) {
         // Colour's low 16 bits serve directly as the packed pixel, so the hues differ from
         // 24bit's.
         return BmpBuilder {}
             .size(s.width, s.height)
             .bitsPerPixel(16)
             .bitFields(0xF800, 0x07E0, 0x001F)
             .pixels(Values(s, [](int x, int y) { return std::uint32_t(Colour(x, y) & 0xFFFF); }))
             .build();
     }},
};
