/*
 * Checks the BMP reader from whole files down to single rows. Many tests build a file with
 * BmpBuilder, patch or cut its bytes, load it through TBitmap and compare the pixels, listed from
 * the top row down. Others hold the fast row decoders against the portable ones or against colours
 * worked out here, in buffers whose spare cells hold kUntouched so that a write outside the row
 * shows. RunLengthModel and BitFieldColour are second, simpler accounts of the format's rules,
 * which the random-stream and large-picture tests compare the reader with.
 */
#include "bitmap.h"
#include "errors.h"
#include "formats/bmp_reader.h"
#include "formats/row_stores.h"
#include "formats/rows_24.h"
#include "formats/rows_32.h"
#include "formats/rows_565.h"
#include "formats/rows_8.h"

#include "bmp_builder.h"
#include "bmp_variants.h"
#include "files.h"
#include "pictures.h"
#include "system_reasons.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <limits>
#include <thread>

#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace {

// What a row decoder is given to write into holds this wherever it must not write.
constexpr TColor kUntouched = 0xDEADBEEF;

bool Untouched(std::vector<TColor>::const_iterator first, std::vector<TColor>::const_iterator last)
{
    return std::all_of(first, last, [](TColor colour) { return colour == kUntouched; });
}

// Lets a failed load's exception through to the test, and does not ask whether the file was cut
// short; tests that care for either call LoadFromMemory themselves.
TBitmap Load(const std::vector<std::uint8_t>& file)
{
    TBitmap bitmap;
    bitmap.LoadFromMemory(file);
    return bitmap;
}

TEST(BmpReader, ReadsEveryVariant)
{
    for (const VariantCase& variant : Variants()) {
        SCOPED_TRACE(variant.name);
        const TBitmap bitmap = Load(variant.file);
        EXPECT_EQ(bitmap.Width(), variant.width);
        EXPECT_EQ(bitmap.Height(), variant.height);
        EXPECT_EQ(Pixels(bitmap), variant.expected);
    }
}

TEST(BmpReader, ScalesChannelsToFullRange)
{
    struct Case {
        std::uint32_t value;
        int bits;
        int expected;
    };
    // Scaling is value × 255 / (2^bits − 1), rounded to the nearest: 16 of 5 bits is 4080 / 31 =
    // 131.6, so 132, and 15 gives 123.4, so 123. At 32 bits the largest value is 0xFFFFFFFF, where
    // 1 << bits would not fit a 32-bit word.
    const Case cases[] = {
        {0, 1, 0},      {1, 1, 255},           {31, 5, 255},  {16, 5, 132},  {15, 5, 123},
        {63, 6, 255},   {32, 6, 130},          {255, 8, 255}, {128, 8, 128}, {1023, 10, 255},
        {512, 10, 128}, {0xFFFFFFFF, 32, 255}, {0, 32, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ScaleChannel(c.value, c.bits), c.expected) << c.value << " of " << c.bits << " bits";
}

// A file that loads, for the tests to damage: 54 bytes of headers, then two rows of 6 colour bytes
// and 2 of padding, 70 bytes in all. The offsets and cut lengths below count on this layout.
std::vector<std::uint8_t> Good24()
{
    return BmpBuilder {}.size(2, 2).pixels({kRed, kLime, clBlue, clWhite}).build();
}

struct BadCase {
    const char* name;
    std::vector<std::uint8_t> file;
    const char* error;
};

// Pairs each refused file with the exact message it must give. The message also shows where
// reading stops: `invalid` for a header value refused, `short_` where the bytes run out first, so
// a change in the order of the checks shows as the wrong text.
std::vector<BadCase> BadFiles()
{
    auto patched32 = [](std::size_t offset, std::uint32_t was, std::uint32_t now) {
        auto file = Good24();
        Patch32(file, offset, was, now);
        return file;
    };
    auto patched16 = [](std::size_t offset, std::uint16_t was, std::uint16_t now) {
        auto file = Good24();
        Patch16(file, offset, was, now);
        return file;
    };
    auto cut = [](std::vector<std::uint8_t> file, std::size_t length) {
        file.resize(length);
        return file;
    };
    const char* invalid = "Bitmap image is not valid";
    const char* short_ = "Stream read error";
    // The cap is this program's own, so the message says what it is.
    const char* tooLarge = "Bitmap image is not valid: it has more than 16,777,216 pixels, the most this program reads";
    const std::string text = "This is a note, not a picture.\nIt only has the extension .bmp.\n";
    // Run-length rows are stored bottom up only, and a negative height means top-down, so height
    // −2 is refused whatever the codes are. `rleDepth` keeps the builder's 24 bits per pixel,
    // which 8-bit run lengths cannot have.
    auto rle = BmpBuilder {}.size(4, 2).bitsPerPixel(8).palette(kPalette).rle8({0, 1}).build();
    Patch32(rle, 22, 2, std::uint32_t(-2));
    auto rleDepth = BmpBuilder {}.size(4, 2).rle8({0, 1}).build();
    auto palette8 = BmpBuilder {}.size(2, 2).bitsPerPixel(8).palette(std::vector<TColor>(256, kRed)).build();
    return {
        {"a text file", std::vector<std::uint8_t>(text.begin(), text.end()), invalid},
        {"signature BN (offset 1: was 'M')",
         [] {
             auto f = Good24();
             f[1] = 'N';
             return f;
         }(),
         invalid},
        {"planes is 2 (offset 26: was 1)", patched16(26, 1, 2), invalid},
        {"bits per pixel 0 (offset 28: was 24)", patched16(28, 24, 0), invalid},
        {"bits per pixel 3", patched16(28, 24, 3), invalid},
        {"bits per pixel 64", patched16(28, 24, 64), invalid},
        {"header size 13 (offset 14: was 40)", patched32(14, 40, 13), invalid},
        {"header size 39", patched32(14, 40, 39), invalid},
        {"width 0 (offset 18: was 2)", patched32(18, 2, 0), invalid},
        {"width -2", patched32(18, 2, std::uint32_t(-2)), invalid},
        {"height 0 (offset 22: was 2)", patched32(22, 2, 0), invalid},
        {"height is the most negative number", patched32(22, 2, 0x80000000u), invalid},
        {"more pixels than the limit",
         [&] {
             // 4097 × 4096 is 16,781,312 pixels, 4,096 over the cap of 16,777,216 (4096 × 4096),
             // so the bound is tried one column past its edge.
             auto f = patched32(18, 2, 4097);
             Patch32(f, 22, 2, 4096);
             return f;
         }(),
         tooLarge},
        {"huge width and height",
         [&] {
             // In 32-bit arithmetic the product of these sides is 1, since (2^31 − 1)² leaves 1
             // modulo 2^32; a count that wrapped would pass as a tiny picture instead of reaching
             // the cap.
             auto f = patched32(18, 2, 0x7FFFFFFF);
             Patch32(f, 22, 2, 0x7FFFFFFF);
             return f;
         }(),
         tooLarge},
        {"compression 4, a JPEG (offset 30: was 0)", patched32(30, 0, 4), invalid},
        {"run-length 8 at 24 bits per pixel", rleDepth, invalid},
        {"run-length claiming top-down rows", rle, invalid},
        {"empty file", {}, short_},
        {"one byte", {'B'}, short_},
        // The file header is read whole before its signature is looked at.
        {"13 bytes of text", {'n', 'o', 't', ' ', 'a', ' ', 'p', 'i', 'c', 't', 'u', 'r', 'e'}, short_},
        {"two bytes, not BM", {'P', 'K'}, short_},
        {"cut inside the file header", cut(Good24(), 10), short_},
        {"cut inside the information header", cut(Good24(), 30), short_},
        {"cut inside the colour table", cut(palette8, 14 + 40 + 100), short_},
        {"header size larger than the file", patched32(14, 40, 0x10000), short_},
        // The offset of 0 does not end the table, so the count runs past the end of the file.
        {"colour count larger than the file",
         [&] {
             // The two patches go together: with the pixel offset still at 1078 the table would
             // end there whatever count is declared, and the file would not run short.
             auto f = palette8;
             Patch32(f, 46, 256, 0xFFFFFFFF);
             Patch32(f, 10, 54 + 1024, 0);
             return f;
         }(),
         short_},
        // Headers are checked before the masks after them are read, which this 54-byte file lacks.
        {"bit fields, planes 2, no masks",
         [&] {
             auto f = patched16(26, 1, 2);
             Patch32(f, 30, 0, 3);
             f.resize(54);
             return f;
         }(),
         invalid},
        {"bit fields at 24 bits, no masks",
         [&] {
             auto f = patched32(30, 0, 3);
             f.resize(54);
             return f;
         }(),
         invalid},
    };
}

TEST(BmpReader, RejectsBadFilesWithTheirMessage)
{
    for (const BadCase& bad : BadFiles()) {
        SCOPED_TRACE(bad.name);
        TBitmap bitmap;
        // The bitmap starts with a picture of another size and one red pixel, so a load that
        // resized or cleared it before failing would differ from `before`.
        bitmap.SetSize(3, 1);
        bitmap.SetPixel(0, 0, kRed);
        const TBitmap before = bitmap;
        try {
            bitmap.LoadFromMemory(bad.file);
            ADD_FAILURE() << "loaded";
        } catch (const EImageError& error) {
            EXPECT_STREQ(error.what(), bad.error);
        }
        EXPECT_TRUE(bitmap == before) << "a failed load changed the picture";
    }
}

TEST(BmpReader, PixelOffsetIsHonouredOnlyInsideTheFileAndAfterTheTable)
{
    const std::vector<std::uint32_t> colours = {kRed, kLime, clBlue, clWhite};
    const TBitmap reference = Load(BmpBuilder {}.size(2, 2).pixels(colours).build());
    struct Case {
        const char* name;
        std::uint32_t offset;
    };
    // The file is 70 bytes, so 54 + 16 points just past its last byte. None of these offsets can
    // be used, and the pixels must be taken from where the headers end, at 54, which gives the
    // same picture as the right offset.
    for (const Case& c : {Case {"past the end", 0xFFFF}, Case {"at the end", 54 + 16}, Case {"zero", 0},
                          Case {"inside the header", 20}}) {
        SCOPED_TRACE(c.name);
        auto file = BmpBuilder {}.size(2, 2).pixels(colours).build();
        Patch32(file, 10, 54, c.offset);
        EXPECT_TRUE(Load(file) == reference);
    }
}

TEST(BmpReader, ACompressedFilesImageSizeBoundsItsPixelData)
{
    // (2,1) (2,2) (0,1): two reds, two limes, the end; an image size of 2 keeps only the first run.
    auto file =
        BmpBuilder {}.size(4, 1).bitsPerPixel(8).palette({clBlack, kRed, kLime}).rle8({2, 1, 2, 2, 0, 1}).build();
    EXPECT_EQ(Pixels(Load(file)), (std::vector<TColor> {kRed, kRed, kLime, kLime}));
    Patch32(file, 34, 6, 2);
    EXPECT_EQ(Pixels(Load(file)), (std::vector<TColor> {kRed, kRed, clBlack, clBlack}));
    Patch32(file, 34, 2, 0xFFFFFFF0);  // never more than the file holds
    EXPECT_EQ(Pixels(Load(file)), (std::vector<TColor> {kRed, kRed, kLime, kLime}));
}

TEST(BmpReader, APixelOffsetInsideTheColourTableEndsTheTable)
{
    // Files in the wild store 252 of 256 entries and point at the pixels right after them.
    std::vector<TColor> table(252, kLime);
    table[3] = kRed;
    for (const std::uint32_t header : {12u, 40u}) {
        SCOPED_TRACE(header);
        const std::size_t entry = header == 12 ? 3 : 4;
        auto file = BmpBuilder {}.size(2, 1).bitsPerPixel(8).headerSize(header).palette(table).pixels({3, 251}).build();
        if (header == 40)
            Patch32(file, 46, 252, 0);  // a count of 0 declares the full 256
        // Two 8-bit pixels are padded to 4 bytes, so the file is 786 bytes with the 12-byte header
        // and 1066 with the 40-byte one. Index 251 is the last entry stored; a reader that took
        // all 256 would read the pixels as colours and then lack them.
        EXPECT_EQ(file.size(), 14 + header + 252 * entry + 4);
        EXPECT_EQ(Pixels(Load(file)), (std::vector<TColor> {kRed, kLime}));
    }
}

TEST(BmpReader, CutInsidePixelsLoadsWithMissingPixelsBlack)
{
    auto file = Good24();  // rows of 8 bytes, bottom row first
    file.resize(file.size() - 5);  // the top row keeps its first pixel only
    const TBitmap bitmap = Load(file);
    EXPECT_EQ(Pixels(bitmap), (std::vector<TColor> {kRed, clBlack, clBlue, clWhite}));

    file.resize(14 + 40);  // no pixel data at all
    EXPECT_EQ(Pixels(Load(file)), std::vector<TColor>(4, clBlack));
}

// The load says what it left black, in rows: a row the file holds only some pixels of is missing.
TEST(BmpReader, ACutShortLoadSaysHowManyRowsAreMissing)
{
    struct Case {
        const char* name;
        std::size_t cutBytes;
        int missing;
    };
    // A row is 6 colour bytes and 2 of padding. A cut of 3 takes the padding and one byte of the
    // second pixel, which spoils the row; a cut of 1 touches padding only, and no row counts as
    // missing.
    const Case cases[] = {
        {"whole", 0, 0},
        {"the top row's last pixel", 3, 1},
        {"the top row's padding only", 1, 0},
        {"both rows", 16, 2},
    };
    for (const Case& c : cases) {
        auto file = Good24();  // 2 × 2, rows of 8 bytes
        file.resize(file.size() - c.cutBytes);
        TBitmap bitmap;
        TCutShort cutShort;
        bitmap.LoadFromMemory(file, &cutShort);
        EXPECT_EQ(cutShort.missingRows, c.missing) << c.name;
        EXPECT_EQ(cutShort.rows, 2) << c.name;
        EXPECT_EQ(bool(cutShort), c.missing > 0) << c.name;
    }
    EXPECT_EQ(CutShortText({3, 32}), "cut short: 3 of 32 rows missing");
}

TEST(BmpReader, RunLengthCodesThatStopBeforeTheirEndSayHowManyRowsAreMissing)
{
    struct Case {
        const char* name;
        std::vector<std::uint8_t> codes;  // of a 4 × 4 picture, rows bottom-up
        int missing;
    };
    // Without an end code a row counts as present once the pen has passed its last pixel: after
    // two full rows, {2, 0} fills 2 of the third row's 4 pixels, so rows three and four are
    // missing. The end-of-picture code makes the rows left black intended, so {0, 1} alone gives
    // 0. The cut move has its x offset but no y, and leaves the pen after the first row, so 3 are
    // missing.
    const Case cases[] = {
        {"the end-of-picture code at once", {0, 1}, 0},
        {"two rows, then the end-of-picture code", {4, 0, 0, 0, 4, 0, 0, 1}, 0},
        {"two rows, then nothing", {4, 0, 0, 0, 4, 0, 0, 0}, 2},
        {"half the third row, then nothing", {4, 0, 0, 0, 4, 0, 0, 0, 2, 0}, 2},
        {"every row, the last without its end of line", {4, 0, 0, 0, 4, 0, 0, 0, 4, 0, 0, 0, 4, 0}, 0},
        {"a move cut inside its offsets", {4, 0, 0, 0, 0, 2, 1}, 3},
    };
    for (const Case& c : cases) {
        const auto file = BmpBuilder {}.size(4, 4).bitsPerPixel(8).palette({clWhite}).rle8(c.codes).build();
        TCutShort cutShort;
        TBitmap bitmap;
        bitmap.LoadFromMemory(file, &cutShort);
        EXPECT_EQ(cutShort.missingRows, c.missing) << c.name;
        EXPECT_EQ(cutShort.rows, 4) << c.name;
        // What tells a file's description reads the codes the same way.
        TMemorySource source(file);
        const TBmpInfo info = ReadBmpInfo(source);
        EXPECT_EQ(CutShortOf(source, info).missingRows, c.missing) << c.name;
    }
}

// A 32 × 32 icon with eight colours in bands, as indices into kPalette.
std::vector<std::uint32_t> IconIndices()
{
    // Bands are 5 wide and 7 high, and neither divides 32, so the last ones are cut to 2 columns
    // and 4 rows. At the far corner 31 / 5 + 31 / 7 is 10, which modulo 8 is index 2.
    std::vector<std::uint32_t> indices;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            indices.push_back(std::uint32_t((x / 5 + y / 7) % kPalette.size()));
    return indices;
}

TEST(BmpReader, IconVariantsLoadAsTheSamePicture)
{
    const auto indices = IconIndices();
    std::vector<std::uint32_t> colours;
    for (std::uint32_t index : indices)
        colours.push_back(kPalette[index]);
    // A 24-bit file needs neither a colour table nor run lengths, so it serves as the reference.
    // Its size and two opposite corners are checked against kPalette first, so that files all read
    // wrong in the same way do not pass by agreeing with each other.
    const TBitmap reference = Load(BmpBuilder {}.size(32, 32).pixels(colours).build());
    ASSERT_EQ(reference.Width(), 32);
    ASSERT_EQ(reference.Height(), 32);
    EXPECT_EQ(reference.Pixel(0, 0), kPalette[0]);
    EXPECT_EQ(reference.Pixel(31, 31), kPalette[indices.back()]);

    const std::pair<const char*, std::vector<std::uint8_t>> variants[] = {
        {"8 bits with a colour table",
         BmpBuilder {}.size(32, 32).bitsPerPixel(8).palette(kPalette).pixels(indices).build()},
        {"top-down", BmpBuilder {}.size(32, 32).topDown().pixels(colours).build()},
        {"run-length 8",
         BmpBuilder {}.size(32, 32).bitsPerPixel(8).palette(kPalette).rle8(EncodeRle8(indices, 32, 32)).build()},
    };
    for (const auto& [name, file] : variants) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(Load(file) == reference);
    }
}

TEST(BmpReader, FileErrorsNameTheFileAndTheReason)
{
    TempDir dir;
    const auto missing = dir / "missing.bmp";
    TBitmap bitmap;
    try {
        bitmap.LoadFromFile(missing);
        ADD_FAILURE() << "loaded a missing file";
    } catch (const EFOpenError& error) {
        EXPECT_EQ(std::string(error.what()), "Cannot open file \"" + missing.string() + "\". " + Reason(kNoSuchFile));
    }
    try {
        bitmap.LoadFromFile(dir.path());
        ADD_FAILURE() << "loaded a folder";
    } catch (const EFOpenError& error) {
        EXPECT_EQ(std::string(error.what()), "Cannot open file \"" + dir.path().string() + "\". " + Reason(kIsAFolder));
    }
}

#ifndef _WIN32
TEST(BmpReader, AFileWithoutASizeIsReadAsAStream)
{
    TempDir dir;
    const auto file = BmpBuilder {}.size(2, 1).pixels({kRed, kLime}).build();
    const auto pipe = dir / "pipe";
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    // Opening a pipe for writing waits until a reader opens it, so the writer needs a thread of
    // its own; on one thread the test would hang. A pipe has no size to ask for, so the load has
    // to take bytes until they end.
    std::thread writer([&] { WriteBytes(pipe, file); });
    TBitmap bitmap;
    bitmap.LoadFromFile(pipe);
    writer.join();
    EXPECT_EQ(Pixels(bitmap), (std::vector<TColor> {kRed, kLime}));

    try {
        bitmap.LoadFromFile("/dev/null");
        ADD_FAILURE() << "loaded";
    } catch (const EImageError& error) {
        EXPECT_STREQ(error.what(), "Stream read error");
    }
}
#endif

TEST(BmpReader, TheFast24BitRowsGiveThePortableColoursInTheCachesAndPastThem)
{
    // The longest row, 64 pixels from byte 3, ends at byte 195 of 208, so 13 bytes of input are
    // left beyond it. The step of 37 is odd, so no two of the 208 byte values are equal and a byte
    // taken from the wrong place changes a colour.
    std::vector<std::uint8_t> bytes(3 * 64 + 16);
    for (std::size_t at = 0; at < bytes.size(); ++at)
        bytes[at] = std::uint8_t(at * 37 + 11);
    // From every place in a 16-byte line of the picture too, since rows stored past the caches
    // start with the pixels before the first whole aligned 16 bytes.
    for (const TRowStores stores : {TRowStores::cached, TRowStores::pastCaches})
        for (int place = 0; place < 4; ++place)
            for (int start = 0; start < 4; ++start)
                for (int count = 0; count <= 64; ++count) {
                    std::vector<TColor> fast(std::size_t(count) + 5, kUntouched);
                    std::vector<TColor> portable(std::size_t(count) + 1, kUntouched);
                    Decode24Row(bytes.data() + start, count, stores, fast.data() + place);
                    Decode24RowPortable(bytes.data() + start, count, portable.data());
                    SCOPED_TRACE(testing::Message()
                                 << "from " << start << " into " << place << ", " << count << " pixels");
                    EXPECT_TRUE(std::equal(portable.begin(), portable.end() - 1, fast.begin() + place));
                    EXPECT_EQ(portable.back(), kUntouched) << "nothing past the row is written";
                    EXPECT_TRUE(Untouched(fast.begin(), fast.begin() + place)) << "nothing before the row is written";
                    EXPECT_TRUE(Untouched(fast.begin() + place + count, fast.end()))
                        << "nothing past the row is written";
                }
}

TEST(BmpReader, TheFast565RowsGiveThePortableColours)
{
    // Every 16-bit value, each scaled as a bit-field channel is.
    std::vector<std::uint8_t> bytes;
    // Worked out from ScaleChannel alone, so both decoders are held to the bit-field rule and not
    // just to each other. The bytes go in low first, as BMP stores them.
    std::vector<TColor> expected;
    for (std::uint32_t v = 0; v < 65536; ++v) {
        bytes.insert(bytes.end(), {std::uint8_t(v), std::uint8_t(v >> 8)});
        expected.push_back(RGB(ScaleChannel(v >> 11, 5), ScaleChannel((v >> 5) & 63, 6), ScaleChannel(v & 31, 5)));
    }
    std::vector<TColor> fast(65536), portable(65536);
    Decode565Row(bytes.data(), 65536, fast.data());
    Decode565RowPortable(bytes.data(), 65536, portable.data());
    EXPECT_EQ(fast, expected);
    EXPECT_EQ(portable, expected);
    // Short rows from pixel 1001, which is 2,002 bytes into the buffer, try each length up to 20,
    // so that the pixels left over after a decoder's whole blocks are covered too.
    for (int count = 0; count <= 20; ++count) {
        std::vector<TColor> row(std::size_t(count) + 1, kUntouched);
        Decode565Row(bytes.data() + 2 * 1001, count, row.data());
        EXPECT_TRUE(std::equal(row.begin(), row.end() - 1, expected.begin() + 1001)) << count << " pixels";
        EXPECT_EQ(row.back(), kUntouched) << "nothing past the row is written";
    }
}

TEST(BmpReader, LargeBitFieldPicturesTakeTheSameColours)
{
    // 300 × 300 is past the size from which 16-bit pictures are decoded through a whole table, or
    // for 5-6-5 through its own rows.
    std::vector<std::uint32_t> values;
    // 7919 is odd, so the first 65,536 products give each 16-bit value once, and 90,000 pixels
    // cover them all. The largest product, about 713 million, still fits a 32-bit int.
    for (int at = 0; at < 300 * 300; ++at)
        values.push_back(std::uint32_t(at * 7919) & 0xFFFF);
    for (const auto& [red, green, blue] :
         {std::array<std::uint32_t, 3> {0xF800, 0x07E0, 0x001F}, {0x7C00, 0x03E0, 0x001F}}) {
        const TBitmap large =
            Load(BmpBuilder {}.size(300, 300).bitsPerPixel(16).bitFields(red, green, blue).pixels(values).build());
        // Trailing zeros give the shift and the count of ones the width: 0x07E0 is shifted by 5
        // and scaled from 6 bits, 0x03E0 by 5 and from 5. The 5-5-5 masks leave out the top bit,
        // which must then not affect the colour.
        const auto channel = [&](std::uint32_t v, std::uint32_t mask) {
            return ScaleChannel((v & mask) >> std::countr_zero(mask), std::popcount(mask));
        };
        for (int y = 0; y < 300; y += 13)
            for (int x = 0; x < 300; x += 7) {
                const std::uint32_t v = values[std::size_t(y * 300 + x)];
                EXPECT_EQ(large.Pixel(x, y), RGB(channel(v, red), channel(v, green), channel(v, blue))) << red;
            }
    }
}

TEST(BmpReader, PackedRowsOfEveryWidthGiveEachPixelItsIndex)
{
    // Whole bytes and the part byte at a row's end, which a width not a multiple of 8 (1 bit) or
    // 2 (4 bits) leaves.
    std::vector<TColor> palette(16);
    for (std::size_t i = 0; i < palette.size(); ++i)
        palette[i] = RGB(std::uint8_t(i * 16), std::uint8_t(255 - i * 9), std::uint8_t(i * 5));
    for (const int bits : {1, 4})
        for (int width = 1; width <= 19; ++width) {
            SCOPED_TRACE(std::to_string(bits) + " bits, " + std::to_string(width) + " wide");
            std::vector<std::uint32_t> indices(std::size_t(width) * 2);
            // At 1 bit, at * 7 alone would just alternate 0 and 1. Adding at / 3 gives 0, 1, 0, 0,
            // 1, 0, whose repeat does not fall in step with the 8 pixels of a byte.
            for (std::size_t at = 0; at < indices.size(); ++at)
                indices[at] = std::uint32_t((at * 7 + at / 3) % (1u << bits));
            // Two rows make the padding count: at 1 bit and width 19 a row uses 3 bytes, the last
            // with 3 pixels in its high bits, and the second row starts after a fourth byte.
            const TBitmap bitmap = Load(BmpBuilder {}
                                            .size(width, 2)
                                            .bitsPerPixel(bits)
                                            .palette({palette.begin(), palette.begin() + (1 << bits)})
                                            .pixels(indices)
                                            .build());
            for (int y = 0; y < 2; ++y)
                for (int x = 0; x < width; ++x)
                    ASSERT_EQ(bitmap.Pixel(x, y), palette[indices[std::size_t(y * width + x)]]) << x << ", " << y;
        }
}

TEST(BmpReader, FileAndMemoryGiveTheSamePicture)
{
    TempDir dir;
    const auto file = BmpBuilder {}.size(3, 2).bitsPerPixel(4).palette(kPalette).pixels({1, 2, 3, 4, 5, 6}).build();
    WriteBytes(dir / "icon.bmp", file);
    TBitmap fromFile;
    fromFile.LoadFromFile(dir / "icon.bmp");
    EXPECT_TRUE(fromFile == Load(file));
    // Held against a fixed colour as well, so that the two routes cannot pass by agreeing on a
    // wrong picture: pixel (2, 1) has index 6. It is the third 4-bit pixel of its row and sits in
    // a byte half used.
    EXPECT_EQ(fromFile.Pixel(2, 1), kGrey);
}

}  // namespace

namespace {

// The run-length rules at their plainest: start all black, follow the pen, clip at the edges.
std::vector<TColor> RunLengthModel(int width, int height, const std::vector<TColor>& palette, bool fourBit,
                                   const std::vector<std::uint8_t>& data)
{
    std::vector<TColor> pixels(std::size_t(width) * height, clBlack);
    // Rows in the stream go bottom up while the result lists the top row first, so row 0 lands at
    // height − 1. A pixel past an edge is dropped, and an index past the palette gives black.
    auto put = [&](int x, int row, int index) {
        if (x < width && row < height)
            pixels[std::size_t(height - 1 - row) * width + x] = index < int(palette.size()) ? palette[index] : clBlack;
    };
    int x = 0, row = 0;
    std::size_t at = 0;
    // Each turn needs a whole two-byte code; a single byte left at the end is ignored, and so is
    // everything after the pen has gone past the top row.
    while (at + 2 <= data.size() && row < height) {
        const int count = data[at], code = data[at + 1];
        at += 2;
        // A 4-bit run alternates the two halves of its byte, the high one first: {5, 0x12} draws
        // 1, 2, 1, 2, 1. The pen then stops at the right edge, so a run that is too long does not
        // go on into the next row.
        if (count > 0) {
            for (int i = 0; i < count; ++i)
                put(x + i, row, fourBit ? (i % 2 ? code & 15 : code >> 4) : code);
            x = std::min(width, x + count);
        } else if (code == 0) {
            x = 0, ++row;
        } else if (code == 1) {
            break;
        } else if (code == 2) {
            // A move with fewer than two offset bytes left ends the picture. Offsets are unsigned,
            // so the pen never goes back: x stops at the edge, and a row past the top ends the
            // loop.
            if (at + 2 > data.size())
                break;
            x = std::min(width, x + data[at]), row += data[at + 1], at += 2;
        } else {
            // A literal's bytes are padded to an even count: 5 four-bit pixels take 3 bytes and a
            // spare one, so `at` moves on by 4. Codes 0, 1 and 2 are taken above, so a literal has
            // at least 3 pixels.
            const std::size_t bytes = fourBit ? (code + 1u) / 2 : code;
            for (int i = 0; i < code && at + std::size_t(fourBit ? i / 2 : i) < data.size(); ++i) {
                const int value = data[at + std::size_t(fourBit ? i / 2 : i)];
                put(x + i, row, fourBit ? (i % 2 ? value & 15 : value >> 4) : value);
            }
            // If the stream ends inside the literal, the pen moves only over the pixels held: 5
            // four-bit pixels with 2 bytes left give 4. `at` cannot be past the end here, since
            // the loop's condition covered the code's own two bytes, so the subtraction does not
            // wrap.
            const int held = int(fourBit ? std::min<std::size_t>(code, std::min(bytes, data.size() - at) * 2)
                                         : std::min(bytes, data.size() - at));
            x = std::min(width, x + held);
            at += (bytes + 1) & ~std::size_t(1);
        }
    }
    return pixels;
}

}  // namespace

TEST(BmpReader, RunLengthDecodingMatchesItsRulesOnRandomStreams)
{
    std::vector<TColor> palette;
    for (int index = 0; index < 16; ++index)
        palette.push_back(RGB(std::uint8_t(index * 16), std::uint8_t(255 - index * 16), std::uint8_t(index * 7 + 1)));
    // A fixed seed gives the same streams on each run, so a failing trial can be repeated by its
    // number. The low bits of such a generator repeat after few steps, so each draw drops the
    // lowest 8.
    std::uint32_t state = 12345;
    auto next = [&](std::uint32_t below) {
        state = state * 1664525u + 1013904223u;
        return (state >> 8) % below;
    };
    for (int trial = 0; trial < 400; ++trial) {
        const bool fourBit = trial % 2 == 1;
        const int width = 1 + int(next(40)), height = 1 + int(next(12));
        std::vector<std::uint8_t> codes;
        for (int code = int(next(60)); code > 0; --code) {
            // Draws 3, 4 and 5 fall to the default, so about half the codes are runs. Their
            // lengths reach 30 in pictures 1 to 40 wide, which sends some of them over the right
            // edge.
            switch (next(6)) {
            case 0:
                codes.insert(codes.end(), {0, 0});
                break;  // end of line
            case 1:
                codes.insert(codes.end(), {0, 2, std::uint8_t(next(8)), std::uint8_t(next(3))});
                break;  // move
            case 2: {  // literal
                const std::uint8_t count = std::uint8_t(3 + next(20));
                codes.insert(codes.end(), {0, count});
                for (std::size_t held = 0; held < ((fourBit ? (count + 1u) / 2 : count) + 1u) / 2 * 2; ++held)
                    codes.push_back(std::uint8_t(next(fourBit ? 256 : 16)));
                break;
            }
            default:
                codes.insert(codes.end(), {std::uint8_t(1 + next(30)), std::uint8_t(next(fourBit ? 256 : 16))});
            }
        }
        // About two thirds of the streams get no end code here and simply run out. About a quarter
        // then lose at least one byte, which may split a code or empty the stream.
        if (next(3) == 0)
            codes.insert(codes.end(), {0, 1});
        if (next(4) == 0 && !codes.empty())
            codes.resize(next(std::uint32_t(codes.size())));  // cut short
        SCOPED_TRACE(testing::Message() << "trial " << trial << ", " << width << " x " << height);
        BmpBuilder builder = BmpBuilder {}.size(width, height).bitsPerPixel(fourBit ? 4 : 8).palette(palette);
        const auto file = fourBit ? builder.rle4(codes).build() : builder.rle8(codes).build();
        const std::vector<TColor> expected = RunLengthModel(width, height, palette, fourBit, codes);
        ASSERT_EQ(Pixels(Load(file)), expected);
        // Into memory used before: no pixel of the old picture may show through a gap.
        TMemorySource source(file);
        const TBmpInfo info = ReadBmpInfo(source);
        // Seven pixels too many, all white: the decoder must bring the vector down to the
        // picture's size as well as blacken the gaps, and comparing the whole range checks both.
        TPixels reused(std::size_t(width) * height + 7, clWhite);
        DecodeBmp(source, info, reused);
        ASSERT_EQ(std::vector<TColor>(reused.begin(), reused.end()), expected);
    }
}

namespace {

// Random 32-bit words, the same on every run.
std::vector<std::uint32_t> Words(std::size_t count)
{
    std::vector<std::uint32_t> words(count);
    // The seed must not be 0, which these shifts would keep at 0 for ever. From a nonzero state
    // they pass through all 2^32 − 1 nonzero values before one repeats.
    std::uint32_t state = 2463534242u;
    for (std::uint32_t& word : words) {
        state ^= state << 13, state ^= state >> 17, state ^= state << 5;
        word = state;
    }
    return words;
}

// A bit-field pixel as the masks say: each channel's bits, scaled to 8.
TColor BitFieldColour(std::uint32_t word, const std::array<std::uint32_t, 3>& masks)
{
    // Each mask must be nonzero and one unbroken run of bits, as its trailing zeros give the shift
    // and its ones the width: 0x3FF00000 is shifted by 20 and scaled from 10 bits.
    const auto channel = [&](std::uint32_t mask) {
        return ScaleChannel((word & mask) >> std::countr_zero(mask), std::popcount(mask));
    };
    return RGB(channel(masks[0]), channel(masks[1]), channel(masks[2]));
}

}  // namespace

TEST(BmpReader, ThirtyTwoBitRowsOfEveryByteOrderGiveTheirBitFieldColours)
{
    // Red, green and blue masks: whole bytes in the orders writers use (the first two with alpha,
    // or nothing, in the fourth byte), one byte for all three, and 10-bit channels, which are not
    // whole bytes.
    const std::array<std::uint32_t, 3> layouts[] = {
        {0x00FF0000, 0x0000FF00, 0x000000FF}, {0x000000FF, 0x0000FF00, 0x00FF0000},
        {0x0000FF00, 0x00FF0000, 0xFF000000}, {0xFF000000, 0x00FF0000, 0x0000FF00},
        {0x000000FF, 0x000000FF, 0x000000FF}, {0x3FF00000, 0x000FFC00, 0x000003FF},
    };
    const std::vector<std::uint32_t> words = Words(19 * 2);
    for (const auto& masks : layouts)
        for (int width = 1; width <= 19; ++width) {
            const std::vector<std::uint32_t> pixels(words.begin(), words.begin() + 2 * width);
            const TBitmap bitmap = Load(BmpBuilder {}
                                            .size(width, 2)
                                            .bitsPerPixel(32)
                                            .bitFields(masks[0], masks[1], masks[2])
                                            .pixels(pixels)
                                            .build());
            for (int y = 0; y < 2; ++y)
                for (int x = 0; x < width; ++x)
                    ASSERT_EQ(bitmap.Pixel(x, y), BitFieldColour(pixels[std::size_t(y * width + x)], masks))
                        << std::hex << masks[0] << " " << masks[1] << " " << masks[2] << std::dec << ", width " << width
                        << ", at " << x << ", " << y;
        }
}

TEST(BmpReader, TheFast32BitRowsGiveThePortableColoursInTheCachesAndPastThem)
{
    // From every place in a 16-byte line, since rows stored past the caches start with the pixels
    // before the first whole aligned 16 bytes.
    const std::vector<std::uint32_t> words = Words(64);
    std::vector<std::uint8_t> bytes(words.size() * 4);
    std::memcpy(bytes.data(), words.data(), bytes.size());
    for (const auto& masks : {std::array<std::uint32_t, 3> {0x00FF0000, 0x0000FF00, 0x000000FF},
                              std::array<std::uint32_t, 3> {0x0000FF00, 0x00FF0000, 0xFF000000}}) {
        const auto channels = ByteChannelsOf(masks);
        // Both layouts have whole-byte masks, so an answer is expected; the assertion ends the
        // test before an empty one could be dereferenced below.
        ASSERT_TRUE(channels);
        for (const TRowStores stores : {TRowStores::cached, TRowStores::pastCaches})
            for (int start = 0; start < 4; ++start)
                for (int count = 0; count <= 40; ++count) {
                    std::vector<TColor> fast(std::size_t(count) + 5, kUntouched);
                    std::vector<TColor> portable(std::size_t(count), kUntouched);
                    Decode32Row(bytes.data() + 4 * start, count, *channels, stores, fast.data() + start);
                    Decode32RowPortable(bytes.data() + 4 * start, count, *channels, portable.data());
                    SCOPED_TRACE(testing::Message() << "from " << start << ", " << count << " pixels");
                    EXPECT_TRUE(std::equal(portable.begin(), portable.end(), fast.begin() + start));
                    // The portable rows are themselves checked against the masks, so the two
                    // decoders cannot pass by sharing a mistake.
                    for (int x = 0; x < count; ++x)
                        ASSERT_EQ(portable[std::size_t(x)], BitFieldColour(words[std::size_t(start + x)], masks));
                    EXPECT_TRUE(Untouched(fast.begin(), fast.begin() + start)) << "nothing before the row is written";
                    EXPECT_TRUE(Untouched(fast.begin() + start + count, fast.end()))
                        << "nothing past the row is written";
                }
    }
}

TEST(BmpReader, EightBitRowsGiveTheirIndicesColoursInTheCachesAndPastThem)
{
    std::array<TColor, 256> lookup {};
    for (std::size_t index = 0; index < lookup.size(); ++index)
        lookup[index] = TColor(index * 0x010305 + 1);
    std::vector<std::uint8_t> row(40);
    for (std::size_t x = 0; x < row.size(); ++x)
        row[x] = std::uint8_t(x * 97 + 3);
    for (const TRowStores stores : {TRowStores::cached, TRowStores::pastCaches})
        for (int place = 0; place < 4; ++place)
            for (int count = 0; count <= 40; ++count) {
                std::vector<TColor> out(std::size_t(count) + 5, kUntouched);
                Decode8Row(row.data(), count, lookup, stores, out.data() + place);
                std::vector<TColor> expected(std::size_t(count) + 5, kUntouched);
                // Cells around the row keep kUntouched here as well, so one comparison checks the
                // colours and the cells on both sides.
                for (int x = 0; x < count; ++x)
                    expected[std::size_t(place + x)] = lookup[row[std::size_t(x)]];
                EXPECT_EQ(out, expected) << "into " << place << ", " << count << " pixels";
            }
}

TEST(BmpReader, RowsPutPastTheCachesAreTheRowsAndNoMore)
{
    std::vector<TColor> row(40);
    for (std::size_t x = 0; x < row.size(); ++x)
        row[x] = TColor(x * 0x010203 + 7);
    for (int start = 0; start < 4; ++start)
        for (int count = 0; count <= 40; ++count) {
            std::vector<TColor> out(std::size_t(count) + 5, kUntouched);
            PutRow(row.data(), count, TRowStores::pastCaches, out.data() + start);
            std::vector<TColor> expected(std::size_t(count) + 5, kUntouched);
            std::copy_n(row.begin(), count, expected.begin() + start);
            EXPECT_EQ(out, expected) << "from " << start << ", " << count << " pixels";
        }
}

TEST(BmpReader, LargePicturesDecodedAgainIntoTheirOwnMemoryKeepTheirPixels)
{
    // Past the size from which a picture decoded into memory it already has is stored past the
    // caches; an odd width, so that its rows start anywhere in a 16-byte line.
    const int width = 2049, height = 2048;
    const std::size_t count = std::size_t(width) * height;
    // 4,196,352 pixels of 4 bytes are 16,785,408 bytes. These checks hold the test to its purpose:
    // if the size from which rows go past the caches were raised above that, the second decode
    // below would quietly take the cached road, and the test fails here instead.
    ASSERT_EQ(RowStoresFor(count * sizeof(TColor), true), TRowStores::pastCaches);
    ASSERT_EQ(RowStoresFor(count * sizeof(TColor), false), TRowStores::cached);

    std::vector<TColor> palette;
    for (int index = 0; index < 256; ++index)
        palette.push_back(RGB(std::uint8_t(index), std::uint8_t(index * 3), std::uint8_t(255 - index)));
    const std::vector<std::uint32_t> words = Words(count);
    // Runs and literals of every length, ends of lines and moves, as the random streams have.
    const auto randomCodes = [&](bool fourBit) {
        std::vector<std::uint8_t> codes;
        // A code adds at least 2 bytes, so `at` stays below count / 16, and a literal's look-ahead
        // of up to 256 words stays well inside `words`.
        for (std::size_t at = 0; codes.size() < count / 8; ++at) {
            const std::uint32_t word = words[at];
            switch (word % 64) {
            case 0:
                codes.insert(codes.end(), {0, 0});
                break;
            case 1:
                codes.insert(codes.end(), {0, 2, std::uint8_t(word >> 8), std::uint8_t((word >> 16) % 3)});
                break;
            case 2:
            case 3: {
                // Gives 3 to 255, each length a literal can have, and the runs below likewise span
                // 1 to 255. No end-of-picture code is made, so a stream ends by running out or by
                // the pen passing the top row.
                const std::uint8_t literal = std::uint8_t(3 + (word >> 8) % 253);
                codes.insert(codes.end(), {0, literal});
                for (std::size_t held = 0; held < ((fourBit ? (literal + 1u) / 2 : literal) + 1u) / 2 * 2; ++held)
                    codes.push_back(std::uint8_t(words[at + 1 + held]));
                break;
            }
            default:
                codes.insert(codes.end(), {std::uint8_t(1 + (word >> 8) % 255), std::uint8_t(word >> 16)});
            }
        }
        return codes;
    };
    const std::vector<std::uint8_t> rle8 = randomCodes(false), rle4 = randomCodes(true);
    // 32 bits: the words as a file's pixels; 24 bits: the words' colours, which the file holds.
    std::vector<TColor> colours, colours24;
    for (const std::uint32_t word : words) {
        colours.push_back(BitFieldColour(word, DefaultMasks(32)));
        colours24.push_back(word & 0xFFFFFF);
    }
    const std::vector<TColor> palette16(palette.begin(), palette.begin() + 16),
        palette2(palette.begin(), palette.begin() + 2);
    std::vector<std::uint32_t> indices8, indices4, indices1;
    std::vector<TColor> colours8, colours4, colours1;
    for (const std::uint32_t word : words) {
        indices8.push_back(word % 256), colours8.push_back(palette[word % 256]);
        indices4.push_back(word % 16), colours4.push_back(palette16[word % 16]);
        indices1.push_back(word % 2), colours1.push_back(palette2[word % 2]);
    }

    const struct {
        const char* name;
        std::vector<std::uint8_t> file;
        std::vector<TColor> expected;
    } cases[] = {
        {"32 bits", BmpBuilder {}.size(width, height).bitsPerPixel(32).pixels(words).build(), colours},
        {"24 bits", BmpBuilder {}.size(width, height).bitsPerPixel(24).pixels(words).build(), colours24},
        {"8 bits", BmpBuilder {}.size(width, height).bitsPerPixel(8).palette(palette).pixels(indices8).build(),
         colours8},
        {"4 bits", BmpBuilder {}.size(width, height).bitsPerPixel(4).palette(palette16).pixels(indices4).build(),
         colours4},
        {"1 bit", BmpBuilder {}.size(width, height).bitsPerPixel(1).palette(palette2).pixels(indices1).build(),
         colours1},
        {"8-bit run lengths", BmpBuilder {}.size(width, height).bitsPerPixel(8).palette(palette).rle8(rle8).build(),
         RunLengthModel(width, height, palette, false, rle8)},
        {"4-bit run lengths", BmpBuilder {}.size(width, height).bitsPerPixel(4).palette(palette16).rle4(rle4).build(),
         RunLengthModel(width, height, palette16, true, rle4)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TMemorySource source(c.file);
        // Read once and used for both decodes, so DecodeBmp must not depend on where the decode
        // before left the source.
        const TBmpInfo info = ReadBmpInfo(source);
        TPixels pixels;
        DecodeBmp(source, info, pixels);
        // `pixels` was empty, so this decode had to make its memory. With both ends given,
        // std::equal also fails on a difference in length.
        ASSERT_TRUE(std::equal(pixels.begin(), pixels.end(), c.expected.begin(), c.expected.end()))
            << "into new memory";
        // No pixel of the picture before may show through.
        std::fill(pixels.begin(), pixels.end(), clWhite);
        // The fill keeps the vector's size, so this decode finds memory already there, the case
        // for which RowStoresFor answered pastCaches above. White shows wherever a pixel that no
        // code reaches is not set to black.
        DecodeBmp(source, info, pixels);
        ASSERT_TRUE(std::equal(pixels.begin(), pixels.end(), c.expected.begin(), c.expected.end()))
            << "into its own memory again";
    }
}
