/*
 * Pairs BMP files built in memory with the size and pixels a reader must get from them. Variants()
 * draws most pictures from one small palette, so that indexed, direct-colour and run-length files
 * can share expected colours, and writes out the rest by hand. BmpBuilder does the storing, but
 * the expected colours never pass through it, so the two sides stay independent.
 */
#pragma once

// The same small pictures stored in every BMP variant the reader takes, with the colours each
// must decode to. The reader's tests check them; the fuzzers start from them.

#include "bmp_builder.h"

#include <algorithm>
#include <vector>

inline constexpr TColor kRed = RGB(255, 0, 0);
inline constexpr TColor kLime = RGB(0, 255, 0);
inline constexpr TColor kNavy = RGB(0, 0, 128);
inline constexpr TColor kGrey = RGB(128, 128, 128);
// A colour's position is its index in the pictures and run-length codes below, so reordering
// entries changes what those decode to. Seven entries also leave a 4-bit table short of its 16.
inline const std::vector<TColor> kPalette = {clBlack, kRed, kLime, kNavy, clFuchsia, clWhite, kGrey};

// One file with its expected decoding; expected must hold width * height colours, and name tells
// which variant failed.
struct VariantCase {
    const char* name;
    std::vector<std::uint8_t> file;
    int width;
    int height;
    // Channels narrower or wider than 8 bits are scaled to 0 to 255, not just shifted: 16 of 31
    // becomes 132 (16 * 255 / 31 = 131.6), 32 of 63 becomes 130 and 512 of 1023 becomes 128.
    std::vector<TColor> expected;  // top row first
};

// Each file stores the same kind of 4 × 2 picture in another variant.
inline std::vector<VariantCase> Variants()
{
    // Uses every palette entry once, then returns to 0. The two rows differ, so a picture decoded
    // upside down is noticed.
    const std::vector<std::uint32_t> indices = {0, 1, 2, 3, 4, 5, 6, 0};
    // Must stay equal to kPalette looked up through indices, entry by entry.
    const std::vector<TColor> fromPalette = {clBlack, kRed, kLime, kNavy, clFuchsia, clWhite, kGrey, clBlack};
    // The same colours as raw values, because pixels() takes a TColor for each pixel at 24 bits.
    std::vector<std::uint32_t> colours(fromPalette.begin(), fromPalette.end());
    // The entries behind the first seven get a colour no picture expects, so an index read wrongly
    // shows up.
    std::vector<TColor> full256(256, RGB(1, 2, 3));
    std::copy(kPalette.begin(), kPalette.end(), full256.begin());
    // Run-length codes start at the bottom row, but expected starts at the top. In the first such
    // case 2, 4, 2, 5 paints the bottom row with two pixels of index 4 and two of index 5; 0, 0
    // ends the row, and 0, 4 announces four literal indices for the top row. In the delta case 1,
    // 1 paints x = 0, then 0, 2, 2, 1 moves two right and one up, so index 3 lands at x = 3 of the
    // top row. At 4 bits, 4, 0x12 alternates 1, 2, 1, 2.
    return {
        {"1 bit",
         BmpBuilder {}.size(4, 2).bitsPerPixel(1).palette({clFuchsia, kLime}).pixels({0, 1, 1, 0, 1, 0, 0, 1}).build(),
         4,
         2,
         {clFuchsia, kLime, kLime, clFuchsia, kLime, clFuchsia, clFuchsia, kLime}},
        {"4 bits, short table", BmpBuilder {}.size(4, 2).bitsPerPixel(4).palette(kPalette).pixels(indices).build(), 4,
         2, fromPalette},
        {"8 bits, count 0 is the full table",
         BmpBuilder {}.size(4, 2).bitsPerPixel(8).palette(full256).colourCount(0).pixels(indices).build(), 4, 2,
         fromPalette},
        {"8 bits, index past the table is black",
         BmpBuilder {}.size(4, 2).bitsPerPixel(8).palette({kRed, kLime}).pixels({0, 1, 2, 255, 1, 0, 7, 1}).build(),
         4,
         2,
         {kRed, kLime, clBlack, clBlack, kLime, kRed, clBlack, kLime}},
        {"24 bits", BmpBuilder {}.size(4, 2).bitsPerPixel(24).pixels(colours).build(), 4, 2, fromPalette},
        {"24 bits, top-down", BmpBuilder {}.size(4, 2).bitsPerPixel(24).topDown().pixels(colours).build(), 4, 2,
         fromPalette},
        {"24 bits, 124-byte header", BmpBuilder {}.size(4, 2).headerSize(124).pixels(colours).build(), 4, 2,
         fromPalette},
        {"24 bits, header longer than any known", BmpBuilder {}.size(4, 2).headerSize(200).pixels(colours).build(), 4,
         2, fromPalette},
        {"24 bits, gap before the pixels", BmpBuilder {}.size(4, 2).gap(10).pixels(colours).build(), 4, 2, fromPalette},
        {"32 bits, alpha byte ignored",
         BmpBuilder {}.size(2, 1).bitsPerPixel(32).pixels({0x00FF00FF, 0x80123456}).build(),
         2,
         1,
         {clFuchsia, RGB(0x12, 0x34, 0x56)}},
        {"16 bits, 5-5-5 without masks",
         BmpBuilder {}.size(4, 1).bitsPerPixel(16).pixels({0x7C00, 0x03E0, 0x001F, 0x4210}).build(),
         4,
         1,
         {kRed, kLime, clBlue, RGB(132, 132, 132)}},
        {"16 bits, 5-6-5 masks after a 40-byte header",
         BmpBuilder {}
             .size(4, 1)
             .bitsPerPixel(16)
             .bitFields(0xF800, 0x07E0, 0x001F)
             .pixels({0xF81F, 0x07E0, 0x0400, 0x0001})
             .build(),
         4,
         1,
         {clFuchsia, kLime, RGB(0, 130, 0), RGB(0, 0, 8)}},
        {"16 bits, masks inside a 56-byte header",
         BmpBuilder {}
             .size(2, 1)
             .bitsPerPixel(16)
             .headerSize(56)
             .bitFields(0xF800, 0x07E0, 0x001F)
             .pixels({0xF81F, 0x07E0})
             .build(),
         2,
         1,
         {clFuchsia, kLime}},
        {"32 bits, 10-10-10 masks",
         BmpBuilder {}
             .size(2, 1)
             .bitsPerPixel(32)
             .bitFields(0x3FF00000, 0x000FFC00, 0x000003FF)
             .pixels({0x3FF003FF, 512u << 10})
             .build(),
         2,
         1,
         {clFuchsia, RGB(0, 128, 0)}},
        {"32 bits, red and blue swapped by masks in a 108-byte header",
         BmpBuilder {}
             .size(2, 1)
             .bitsPerPixel(32)
             .headerSize(108)
             .bitFields(0x000000FF, 0x0000FF00, 0x00FF0000)
             .pixels({0x000000FF, 0x00123456})
             .build(),
         2,
         1,
         {kRed, RGB(0x56, 0x34, 0x12)}},
        {"core header, 8 bits with 3-byte entries",
         BmpBuilder {}.size(4, 2).headerSize(12).bitsPerPixel(8).palette(full256).pixels(indices).build(), 4, 2,
         fromPalette},
        {"core header, 24 bits", BmpBuilder {}.size(4, 2).headerSize(12).pixels(colours).build(), 4, 2, fromPalette},
        {"run-length 8: runs, end of line, literal, end of picture",
         BmpBuilder {}
             .size(4, 2)
             .bitsPerPixel(8)
             .palette(kPalette)
             .rle8({2, 4, 2, 5, 0, 0, 0, 4, 0, 1, 2, 3, 0, 1})
             .build(),
         4,
         2,
         {clBlack, kRed, kLime, kNavy, clFuchsia, clFuchsia, clWhite, clWhite}},
        {"run-length 8: a delta skips pixels, which stay black",
         BmpBuilder {}.size(4, 2).bitsPerPixel(8).palette(kPalette).rle8({1, 1, 0, 2, 2, 1, 1, 3, 0, 1}).build(),
         4,
         2,
         {clBlack, clBlack, clBlack, kNavy, kRed, clBlack, clBlack, clBlack}},
        {"run-length 8: a run past the row's end is clipped, not wrapped",
         BmpBuilder {}.size(4, 2).bitsPerPixel(8).palette(kPalette).rle8({10, 2, 0, 1}).build(),
         4,
         2,
         {clBlack, clBlack, clBlack, clBlack, kLime, kLime, kLime, kLime}},
        {"run-length 8: odd literal is padded to a word",
         BmpBuilder {}.size(4, 1).bitsPerPixel(8).palette(kPalette).rle8({0, 3, 1, 2, 3, 0, 1, 4, 0, 1}).build(),
         4,
         1,
         {kRed, kLime, kNavy, clFuchsia}},
        {"run-length 8: codes that end early leave black",
         BmpBuilder {}.size(4, 2).bitsPerPixel(8).palette(kPalette).rle8({3, 1}).build(),
         4,
         2,
         {clBlack, clBlack, clBlack, clBlack, kRed, kRed, kRed, clBlack}},
        {"run-length 4: alternating run, literal of three",
         BmpBuilder {}
             .size(4, 2)
             .bitsPerPixel(4)
             .palette(kPalette)
             .rle4({4, 0x12, 0, 0, 0, 3, 0x45, 0x60, 0, 1})
             .build(),
         4,
         2,
         {clFuchsia, clWhite, kGrey, clBlack, kRed, kLime, kRed, kLime}},
    };
}
