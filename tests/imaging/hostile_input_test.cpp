// Files made to break the reader: cut short anywhere, or with headers that claim the absurd.
#include "bitmap.h"
#include "errors.h"

#include "bmp_builder.h"
#include "bmp_variants.h"
#include "files.h"
#include "pictures.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <set>

namespace {

// The only texts accepted for a file cut short. The message about too many pixels is not among
// them, so a prefix refused for its size would fail the test.
const std::set<std::string> kReaderMessages = {"Bitmap image is not valid", "Stream read error"};

// Loads, or fails with one of the reader's own messages; returns what loaded.
std::optional<TBitmap> LoadOrFailCleanly(const std::vector<std::uint8_t>& file)
{
    TBitmap bitmap;
    try {
        bitmap.LoadFromMemory(file);
    } catch (const EImageError& error) {
        // A strange message is recorded as a failure, yet the file still counts as refused and the
        // loop goes on. Exceptions of other types are not caught.
        EXPECT_TRUE(kReaderMessages.count(error.what())) << error.what();
        return std::nullopt;
    }
    return bitmap;
}

TEST(HostileInput, EveryPrefixOfEveryVariantLoadsOrFailsCleanly)
{
    for (const VariantCase& variant : Variants()) {
        SCOPED_TRACE(variant.name);
        // Runs from the empty file up to and including the whole one.
        for (std::size_t length = 0; length <= variant.file.size(); ++length) {
            const std::vector<std::uint8_t> prefix(variant.file.begin(), variant.file.begin() + std::ptrdiff_t(length));
            const std::optional<TBitmap> loaded = LoadOrFailCleanly(prefix);
            // A prefix may load, but then it must have the full declared size: missing data may
            // cost pixels, never rows or columns.
            if (loaded) {
                EXPECT_EQ(loaded->Width(), variant.width) << length << " bytes";
                EXPECT_EQ(loaded->Height(), variant.height) << length << " bytes";
            }
        }
        // Without this, a reader that refused everything would pass the loop above.
        EXPECT_TRUE(LoadOrFailCleanly(variant.file).has_value());
    }
}

TEST(HostileInput, PrefixesReadFromFilesFailAsFromMemory)
{
    TempDir dir;
    const auto file = BmpBuilder {}.size(5, 3).bitsPerPixel(8).palette(kPalette).pixels({1, 2, 3, 4, 5, 6}).build();
    for (std::size_t length = 0; length <= file.size(); ++length) {
        const std::vector<std::uint8_t> prefix(file.begin(), file.begin() + std::ptrdiff_t(length));
        // The same name is written again for each length, so each load sees the newest prefix.
        WriteBytes(dir / "cut.bmp", prefix);
        std::string fromFile, fromMemory;
        // New bitmaps for each length, so nothing from a longer or shorter prefix carries over
        // into the comparison.
        TBitmap a, b;
        try {
            a.LoadFromFile(dir / "cut.bmp");
        } catch (const EImageError& error) {
            fromFile = error.what();
        }
        try {
            b.LoadFromMemory(prefix);
        } catch (const EImageError& error) {
            fromMemory = error.what();
        }
        // An empty text stands for a load that worked, so this also catches one way loading where
        // the other fails.
        EXPECT_EQ(fromFile, fromMemory) << length << " bytes";
        // Compared after failures too: both ways must leave the bitmap in the same state.
        EXPECT_TRUE(a == b) << length << " bytes";
    }
}

// Codes come in pairs: a count and the index to repeat, or 0 and then 0 for end of line, 1 for end
// of picture, 2 for a delta with two more bytes, and 3 or more for that many literal indices. Rows
// are filled from the bottom up.
std::vector<std::uint8_t> Rle8(int width, int height, std::vector<std::uint8_t> codes)
{
    return BmpBuilder {}.size(width, height).bitsPerPixel(8).palette(kPalette).rle8(std::move(codes)).build();
}

// As above, but an index is half a byte, so one literal byte holds two pixels, the high half
// first.
std::vector<std::uint8_t> Rle4(int width, int height, std::vector<std::uint8_t> codes)
{
    return BmpBuilder {}.size(width, height).bitsPerPixel(4).palette(kPalette).rle4(std::move(codes)).build();
}

struct AbsurdCase {
    const char* name;
    std::vector<std::uint8_t> file;
    const char* error;  // nullptr: loads
    // Left empty, the colours are not compared and loading is enough.
    std::vector<TColor> expected = {};  // when it loads and the colours matter, top row first
};

std::vector<AbsurdCase> AbsurdFiles()
{
    // The unharmed file that the header cases start from: 24 bits a pixel, two rows of 6 bytes
    // padded to 8, hence the image size of 16 patched further down.
    auto good = [] { return BmpBuilder {}.size(2, 2).pixels({kRed, kLime, clBlue, clWhite}).build(); };
    // Takes the value the good file holds at the offset along with the new one, so a call shows
    // both: at 18 the width goes from 2 to 0x7FFFFFFF.
    auto patched = [&](std::size_t offset, std::uint32_t was, std::uint32_t now) {
        auto file = good();
        Patch32(file, offset, was, now);
        return file;
    };
    auto depth = [&](std::uint16_t bits) {
        auto file = good();
        Patch16(file, 28, 24, bits);
        return file;
    };
    // The second pixel is what tells masks apart. With a mask of the whole word, 0x00AA5500 is
    // 11162880 of 4294967295, or 0.66 of 255, which rounds to 1; taking the top byte would give 0.
    auto fields = [](std::uint32_t red, std::uint32_t green, std::uint32_t blue) {
        return BmpBuilder {}
            .size(2, 1)
            .bitsPerPixel(32)
            .bitFields(red, green, blue)
            .pixels({0xFFFFFFFF, 0x00AA5500})
            .build();
    };
    const char* invalid = "Bitmap image is not valid";
    const char* cut = "Stream read error";
    const char* tooLarge = "Bitmap image is not valid: it has more than 16,777,216 pixels, the most this program reads";
    // In the first run-length case, 255 times index 1 fills the bottom row's three pixels with red
    // and the rest is dropped. The run of index 2 finds the row full, and after the end of line
    // index 3 fills the top row. Runs do not wrap into the next row, and pixels no code reaches
    // stay black. In the case of the long literal, four indices meet a row of two: 1 and 2 are
    // drawn, 3 and 4 are dropped.
    return {
        {"width and height of 2^31 - 1",
         [&] {
             auto f = patched(18, 2, 0x7FFFFFFF);
             Patch32(f, 22, 2, 0x7FFFFFFF);
             return f;
         }(),
         tooLarge},
        {"height -2^31 + 1", patched(22, 2, 0x80000001u), tooLarge},
        {"one pixel past the limit",
         [&] {
             // A width of 1 makes the product exactly 16,777,217, one more than is allowed.
             auto f = patched(18, 2, 1);
             Patch32(f, 22, 2, (1u << 24) + 1);
             return f;
         }(),
         tooLarge},
        {"at the limit, with no pixels held",
         [&] {
             // 4096 x 4096 is exactly 16,777,216, so the limit itself is still accepted, even
             // though the file holds only the pixels of a 2 x 2 picture.
             auto f = patched(18, 2, 4096);
             Patch32(f, 22, 2, 4096);
             return f;
         }(),
         nullptr},
        {"huge colour count on a true-colour file",
         patched(46, 0, 0xFFFFFFFF),
         nullptr,
         {kRed, kLime, clBlue, clWhite}},
        {"bits per pixel 0", depth(0), invalid},
        {"bits per pixel 3", depth(3), invalid},
        {"bits per pixel 7", depth(7), invalid},
        {"bits per pixel 64", depth(64), invalid},
        {"header size 13", patched(14, 40, 13), invalid},
        {"header size 66, longer than the file", patched(14, 40, 66), cut},
        {"header size 2^32 - 1", patched(14, 40, 0xFFFFFFFF), cut},
        {"pixel offset past the end", patched(10, 54, 0xFFFFFFF0), nullptr, {kRed, kLime, clBlue, clWhite}},
        {"image size claims 4 GiB", patched(34, 16, 0xFFFFFFFF), nullptr, {kRed, kLime, clBlue, clWhite}},
        {"run-length: a run longer than the row",
         Rle8(3, 2, {255, 1, 255, 2, 0, 0, 255, 3, 0, 1}),
         nullptr,
         {kNavy, kNavy, kNavy, kRed, kRed, kRed}},
        {"run-length: a delta beyond the picture", Rle8(3, 2, {0, 2, 255, 255, 1, 1, 0, 1}), nullptr,
         std::vector<TColor>(6, clBlack)},
        {"run-length: end of line past the last row",
         Rle8(2, 1, {1, 1, 0, 0, 0, 0, 0, 0, 1, 2}),
         nullptr,
         {kRed, clBlack}},
        {"run-length: a literal longer than the data",
         Rle8(4, 1, {0, 200, 1, 2}),
         nullptr,
         {kRed, kLime, clBlack, clBlack}},
        {"run-length: a literal longer than the row",
         Rle8(2, 2, {0, 4, 1, 2, 3, 4, 1, 5}),
         nullptr,
         {clBlack, clBlack, kRed, kLime}},
        {"run-length: a delta cut short", Rle8(2, 1, {1, 2, 0, 2, 1}), nullptr, {kLime, clBlack}},
        {"run-length 4: odd literal past the data", Rle4(4, 1, {0, 7, 0x12}), nullptr, {kRed, kLime, clBlack, clBlack}},
        {"run-length: index past the table", Rle8(2, 1, {2, 200, 0, 1}), nullptr, {clBlack, clBlack}},
        {"bit fields: all masks zero", fields(0, 0, 0), nullptr, {clBlack, clBlack}},
        {"bit fields: every mask the whole word",
         fields(0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF),
         nullptr,
         {clWhite, RGB(1, 1, 1)}},
        {"bit fields: overlapping and scattered masks", fields(0x0000FFFF, 0x00FFFF00, 0x55555555), nullptr},
    };
}

TEST(HostileInput, AbsurdHeadersFailCleanlyOrDecodeWithinThePicture)
{
    for (const AbsurdCase& absurd : AbsurdFiles()) {
        SCOPED_TRACE(absurd.name);
        TBitmap bitmap;
        try {
            bitmap.LoadFromMemory(absurd.file);
            // Reached only when the load worked, which is a failure for a case that names an
            // error.
            EXPECT_EQ(absurd.error, nullptr) << "loaded";
        } catch (const EImageError& error) {
            EXPECT_STREQ(error.what(), absurd.error ? absurd.error : "(loads)");
            // A refused file has no colours to compare.
            continue;
        }
        if (absurd.expected.empty())
            continue;
        EXPECT_EQ(Pixels(bitmap), absurd.expected);
    }
}

}  // namespace
