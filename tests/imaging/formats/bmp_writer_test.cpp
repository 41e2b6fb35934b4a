/*
 * Checks that bitmaps turn into exact BMP bytes and come back unchanged, and that failed saves
 * leave the disk as it was. One test compares a small file with a byte list written by hand; later
 * tests use EncodeBmp as the reference for what a save puts on disk. Most pictures come from
 * Sample, whose pixels follow from their position, so a shifted row or column shows up in a
 * comparison. Tests that touch the disk work in their own TempDir and count its entries where a
 * stray file matters.
 */
#include "bitmap.h"
#include "errors.h"
#include "formats/bmp_writer.h"
#include "formats/rows_24.h"

#include "bmp_builder.h"
#include "files.h"
#include "system_reasons.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Needs a width and height of at least 1, as both corners are set unconditionally. Green is y * 91
// modulo 256, and since 91 is odd it repeats only after 256 rows. The last corner differs from
// clFuchsia by one step of blue, so a near match is not mistaken for it.
TBitmap Sample(int width, int height)
{
    TBitmap bitmap;
    bitmap.SetSize(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            bitmap.SetPixel(x, y, RGB(std::uint8_t(x * 37 + y), std::uint8_t(y * 91), std::uint8_t(x ^ y)));
    bitmap.SetPixel(0, 0, clFuchsia);
    bitmap.SetPixel(width - 1, height - 1, RGB(255, 0, 254));
    return bitmap;
}

TEST(BmpWriter, WritesA24BitBottomUpFile)
{
    TBitmap bitmap;
    bitmap.SetSize(2, 2);
    bitmap.SetPixel(0, 0, RGB(1, 2, 3));
    bitmap.SetPixel(1, 0, RGB(4, 5, 6));
    bitmap.SetPixel(0, 1, RGB(7, 8, 9));
    bitmap.SetPixel(1, 1, clFuchsia);
    // Two pixels take 6 bytes and 2 of padding, so two rows make 16 bytes and the file 54 + 16 =
    // 70.
    const std::vector<std::uint8_t> expected = {
        'B', 'M', 70, 0,   0,  0,   0, 0, 0, 0, 54, 0, 0, 0,  // file header: size 70, pixels at 54
        40,  0,   0,  0,   2,  0,   0, 0, 2, 0, 0,  0, 1, 0, 24, 0,  // information header: 2 × 2, 1 plane, 24 bits
        0,   0,   0,  0,   16, 0,   0, 0, 0, 0, 0,  0, 0, 0, 0,  0,  // no compression, 16 bytes of pixels
        0,   0,   0,  0,   0,  0,   0, 0,  // no colour table
        9,   8,   7,  255, 0,  255, 0, 0,  // bottom row, blue first, padded to 8
        3,   2,   1,  6,   5,  4,   0, 0,  // top row
    };
    EXPECT_EQ(PlainBytes(EncodeBmp(bitmap)), expected);
}

// The file is made in memory that is not cleared first; memory that held other bytes shows any
// padding byte left unwritten.
TEST(BmpWriter, RowPaddingIsZeroInMemoryThatHeldOtherBytes)
{
    const TBitmap bitmap = Sample(5, 3);  // 15 bytes a row and 1 of padding
    const std::size_t size = std::size_t(BmpFileSize(bitmap));
    for (int round = 0; round < 4; ++round) {
        {
            // Has the size of the coming file and is freed at the end of this block, so the
            // allocator may hand the same memory to EncodeBmp. Reuse is not guaranteed, hence
            // several rounds.
            std::vector<std::uint8_t> dirty(size, 0xAB);
            ASSERT_EQ(dirty[size - 1], 0xAB);
        }
        const std::vector<std::uint8_t> file = PlainBytes(EncodeBmp(bitmap));
        // The padding is the last byte of each 16-byte row: offsets 69, 85 and 101 in a file of
        // 102 bytes.
        for (std::size_t row = 0; row < 3; ++row)
            EXPECT_EQ(file[54 + row * 16 + 15], 0) << "row " << row;
    }
}

TEST(BmpWriter, TheFast24BitRowsGiveThePortableBytes)
{
    std::vector<TColor> colours(64);
    // The odd multiplier keeps all 64 colours distinct after the cut to 24 bits.
    for (std::size_t at = 0; at < colours.size(); ++at)
        colours[at] = TColor(at * 2654435761u) & 0xFFFFFF;
    // Starts at an empty row and takes each length up to 64, so whatever is left over after a
    // group of pixels is covered too.
    for (int count = 0; count <= 64; ++count) {
        const std::size_t used = 3 * std::size_t(count);
        std::vector<std::uint8_t> fast(used + 16, 0xA5), portable(used + 16, 0xA5);
        Encode24Row(colours.data(), count, fast.data());
        Encode24RowPortable(colours.data(), count, portable.data());
        EXPECT_EQ(fast, portable) << count << " pixels";
        // Needed besides the comparison above, which would still pass if both encoders overran the
        // row in the same way.
        EXPECT_TRUE(
            std::all_of(fast.begin() + std::ptrdiff_t(used), fast.end(), [](std::uint8_t b) { return b == 0xA5; }))
            << count << " pixels: written past the row";
    }
    // Pins the byte order itself, as two encoders that agree could share a wrong one.
    const TColor one = RGB(1, 2, 3);
    std::uint8_t bytes[3] = {};
    Encode24Row(&one, 1, bytes);
    EXPECT_EQ((std::vector<std::uint8_t>(bytes, bytes + 3)), (std::vector<std::uint8_t> {3, 2, 1}))
        << "blue, green, red";
}

TEST(BmpWriter, EveryPixelSurvivesARoundTrip)
{
    // The widths give different row padding: 1 byte for 1 and 577 pixels, 3 for 3 pixels, none for
    // 32.
    for (const auto& [width, height] : {std::pair {1, 2}, {3, 5}, {32, 32}, {577, 33}}) {
        SCOPED_TRACE(std::to_string(width) + " x " + std::to_string(height));
        const TBitmap original = Sample(width, height);
        TBitmap copy;
        copy.LoadFromMemory(original.SaveToMemory());
        EXPECT_TRUE(copy == original);
        EXPECT_EQ(copy.Pixel(0, 0), clFuchsia);
    }
}

TEST(BmpWriter, SaveReplacesAnExistingFileWholly)
{
    TempDir dir;
    const auto name = dir / "skin.bmp";
    // Far longer than the new file of 54 + 4 * 12 = 102 bytes, so an old tail left behind would
    // show.
    WriteBytes(name, std::vector<std::uint8_t>(10000, 0xAB));
    const TBitmap bitmap = Sample(4, 4);
    bitmap.SaveToFile(name);
    EXPECT_EQ(ReadBytes(name), PlainBytes(EncodeBmp(bitmap)));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1) << "a temporary file was left";
}

TEST(BmpWriter, SaveIntoAMissingFolderNamesTheFileAndLeavesNothing)
{
    TempDir dir;
    const auto name = dir / "missing" / "skin.bmp";
    try {
        Sample(2, 2).SaveToFile(name);
        ADD_FAILURE() << "saved";
    } catch (const EFCreateError& error) {
        EXPECT_EQ(std::string(error.what()), "Cannot create file \"" + name.string() + "\". " + Reason(kNoSuchFolder));
    }
    // Also proves that the save did not create the missing folder.
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

TEST(BmpWriter, SaveOverAFolderFailsAndKeepsIt)
{
    TempDir dir;
    const auto name = dir / "skin.bmp";
    std::filesystem::create_directory(name);
    WriteBytes(name / "inside", {1, 2, 3});
    EXPECT_THROW(Sample(2, 2).SaveToFile(name), EFCreateError);
    EXPECT_EQ(ReadBytes(name / "inside"), (std::vector<std::uint8_t> {1, 2, 3}));
    // The iterator does not descend, so the folder counts as one entry and the file inside it is
    // not counted.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1) << "a temporary file was left";
}

TEST(BmpWriter, APictureWithoutPixelsIsNoFile)
{
    TempDir dir;
    for (const auto& [width, height] : {std::pair {0, 0}, std::pair {0, 32}, std::pair {32, 0}}) {
        TBitmap empty;
        empty.SetSize(width, height);
        EXPECT_THROW(empty.SaveToMemory(), EInvalidImageSize) << width << " x " << height;
        EXPECT_THROW(empty.SaveToFile(dir / "empty.bmp"), EInvalidImageSize);
        EXPECT_FALSE(std::filesystem::exists(dir / "empty.bmp"));
    }
}

}  // namespace

namespace {

// Both sides move through large pictures a block of rows at a time (256 KiB: 42 rows of 2048
// pixels at 24 bits, 32 rows at 32 bits, 21 rows of 4096 at 24 bits). Every row of the sample
// differs, so a block placed at the wrong offset shows.
TEST(BmpRowBlocks, PicturesAcrossBlockBoundariesRoundTripExactly)
{
    struct Case {
        int width;
        int height;
    };
    // With 42 rows to a block at width 2048, the heights give one full block, one block and a row,
    // and two blocks and a row. At width 4096, 64 is three blocks of 21 and a row. The last case
    // also saves a shorter file over a longer one.
    const Case cases[] = {{2048, 42}, {2048, 43}, {2048, 85}, {4096, 64}, {4096, 21}};
    TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        const TBitmap picture = Sample(c.width, c.height);
        picture.SaveToFile(dir / "rows.bmp");
        EXPECT_EQ(std::filesystem::file_size(dir / "rows.bmp"), EncodeBmp(picture).size());
        TBitmap read;
        read.LoadFromFile(dir / "rows.bmp");
        ASSERT_EQ(read.Width(), c.width);
        ASSERT_EQ(read.Height(), c.height);
        EXPECT_TRUE(read == picture);
        TBitmap fromMemory;
        fromMemory.LoadFromMemory(EncodeBmp(picture));
        EXPECT_TRUE(fromMemory == picture);
    }
}

TEST(BmpRowBlocks, A32BitFileAcrossBlockBoundariesReadsExactly)
{
    // One block of 32 rows exactly, then one and two blocks with a single row left over.
    for (const int height : {32, 33, 65}) {
        SCOPED_TRACE(height);
        const TBitmap expected = Sample(2048, height);
        std::vector<std::uint32_t> words;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < 2048; ++x) {
                const TColor colour = expected.Pixel(x, y);
                // Red goes into bits 16 to 23 and blue into the lowest byte, so RGB(1, 2, 3)
                // becomes 0x010203 with the top byte zero.
                words.push_back(std::uint32_t(GetRValue(colour)) << 16 | std::uint32_t(GetGValue(colour)) << 8 |
                                GetBValue(colour));
            }
        TempDir dir;
        WriteBytes(dir / "rows32.bmp", BmpBuilder {}.size(2048, height).bitsPerPixel(32).pixels(words).build());
        TBitmap read;
        read.LoadFromFile(dir / "rows32.bmp");
        EXPECT_TRUE(read == expected);
    }
}

}  // namespace
