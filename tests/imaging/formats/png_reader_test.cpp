/*
 * Decodes PNG files held in memory and compares the result with exact RGBA pixels, or with the
 * text of the EImageError that refuses them. Good files come from PngBuilder, RgbaPng or
 * EncodePng, and bad ones are copies of them with bytes flipped, cut off or moved. Some edits use
 * fixed offsets into the signature and IHDR, while others find their place by walking the chunks
 * with ChunkAt, so both rest on the chunk order the fixtures have. Later tests also read the text
 * chunks and the size declared in a file's head.
 */
#include "formats/png_reader.h"

#include "errors.h"
#include "formats/png_writer.h"
#include "png_builder.h"

#include <cstring>

#include <gtest/gtest.h>

namespace {

// Flattens the picture row by row from the top, the order in which the expected lists are written.
// The shape is lost on the way: 3 x 1 and 1 x 3 pictures can give equal lists, so width and height
// need checks of their own.
std::vector<TRgba> PixelsOf(const TRgbaPicture& picture)
{
    std::vector<TRgba> out;
    for (int y = 0; y < picture.Height(); ++y)
        for (int x = 0; x < picture.Width(); ++x)
            out.push_back(picture.Pixel(x, y));
    return out;
}

struct PngCase {
    const char* name;
    std::vector<std::uint8_t> file;
    int width, height;
    std::vector<TRgba> expected;  // top row first
};

// The expected pixels are written out by hand instead of being computed, so an error in the
// scaling cannot cancel itself out. Both interlaced cases list their pixels in plain row order, so
// a decoder that left the passes unmerged would put colours in the wrong places.
std::vector<PngCase> PngCases()
{
    // Four bytes a pixel. The third pixel is blue with alpha 0 and has to keep its blue, so a
    // decoder that clears or premultiplies transparent pixels fails here.
    const std::vector<std::uint8_t> rgba = {255, 0, 0, 255, 0, 255, 0, 128, 0, 0, 255, 0, 255, 0, 255, 255};
    const std::vector<TRgba> rgbaPixels = {{255, 0, 0, 255}, {0, 255, 0, 128}, {0, 0, 255, 0}, {255, 0, 255, 255}};
    // Samples below 8 bits are packed from the high bits down. 0b00011011 holds 0, 1, 2 and 3, and
    // as greys they scale by 255 / 3 to 0, 85, 170 and 255. Palette indices are not scaled: 0x10,
    // 0x10 holds 1, 0, 1 and a padding nibble that must not become a fourth pixel. Of the 16-bit
    // samples, 0x0081 is the one that tells rounding from taking the high byte, which would give 0
    // instead of 1.
    return {
        {"RGBA 8", RgbaPng(2, 2, rgba), 2, 2, rgbaPixels},
        {"RGBA 8 interlaced", PngBuilder {}.size(2, 2).interlaced().samples(rgba).build(), 2, 2, rgbaPixels},
        {"RGB 8 is opaque",
         PngBuilder {}.size(2, 1).type(SPNG_COLOR_TYPE_TRUECOLOR, 8).samples({1, 2, 3, 4, 5, 6}).build(),
         2,
         1,
         {{1, 2, 3, 255}, {4, 5, 6, 255}}},
        {"grey with alpha",
         PngBuilder {}.size(2, 1).type(SPNG_COLOR_TYPE_GRAYSCALE_ALPHA, 8).samples({50, 0, 200, 99}).build(),
         2,
         1,
         {{50, 50, 50, 0}, {200, 200, 200, 99}}},
        {"grey 2 bits scales to full range",
         PngBuilder {}.size(4, 1).type(SPNG_COLOR_TYPE_GRAYSCALE, 2).samples({0b00011011}).build(),
         4,
         1,
         {{0, 0, 0, 255}, {85, 85, 85, 255}, {170, 170, 170, 255}, {255, 255, 255, 255}}},
        {"palette with transparency",
         PngBuilder {}
             .size(3, 1)
             .type(SPNG_COLOR_TYPE_INDEXED, 8)
             .palette({{9, 8, 7, 0}, {1, 2, 3, 255}, {4, 5, 6, 64}})
             .samples({2, 1, 0})
             .build(),
         3,
         1,
         {{4, 5, 6, 64}, {1, 2, 3, 255}, {9, 8, 7, 0}}},
        {"palette of 4 bits",
         PngBuilder {}
             .size(3, 1)
             .type(SPNG_COLOR_TYPE_INDEXED, 4)
             .palette({{9, 8, 7, 0}, {1, 2, 3, 255}})
             .samples({0x10, 0x10})
             .build(),
         3,
         1,
         {{1, 2, 3, 255}, {9, 8, 7, 0}, {1, 2, 3, 255}}},
        // round(v × 255 / 65535): 0x0080 is just below one half of a step, 0x0081 just above.
        {"RGBA 16 rounds to 8 bits",
         PngBuilder {}
             .size(2, 1)
             .type(SPNG_COLOR_TYPE_TRUECOLOR_ALPHA, 16)
             .samples16({0xFFFF, 0x0080, 0x0081, 0x8080, 0x1234, 0, 0xFEFF, 0x7F7F})
             .build(),
         2,
         1,
         {{255, 0, 1, 128}, {18, 0, 254, 127}}},
        {"grey 16 interlaced",
         PngBuilder {}
             .size(3, 3)
             .type(SPNG_COLOR_TYPE_GRAYSCALE, 16)
             .interlaced()
             .samples16({0, 0x0101, 0x0202, 0x0303, 0x0404, 0x0505, 0x0606, 0x0707, 0xFFFF})
             .build(),
         3,
         3,
         {{0, 0, 0, 255},
          {1, 1, 1, 255},
          {2, 2, 2, 255},
          {3, 3, 3, 255},
          {4, 4, 4, 255},
          {5, 5, 5, 255},
          {6, 6, 6, 255},
          {7, 7, 7, 255},
          {255, 255, 255, 255}}},
    };
}

TEST(PngReader, ReadsEveryColourTypeAndDepth)
{
    for (const PngCase& c : PngCases()) {
        SCOPED_TRACE(c.name);
        // An assertion that ends the whole test, so a file not recognised as PNG hides the results
        // of the cases after it.
        ASSERT_TRUE(IsPng(c.file));
        const TRgbaPicture picture = DecodePng(c.file);
        EXPECT_EQ(picture.Width(), c.width);
        EXPECT_EQ(picture.Height(), c.height);
        // The size checks above are needed too, since this list alone cannot tell one shape from
        // another with as many pixels.
        EXPECT_EQ(PixelsOf(picture), c.expected);
    }
}

// Passes when DecodePng throws an EImageError whose text is the common prefix followed by some
// reason. An exception of another type is not caught here and fails the calling test.
void ExpectInvalidPng(const std::vector<std::uint8_t>& file, const char* name)
{
    try {
        DecodePng(file);
        // Records the failure without throwing, so the handler below does not run for it.
        ADD_FAILURE() << name << ": no error";
    } catch (const EImageError& error) {
        const std::string message = error.what();
        // With a start position of 0, rfind can match only at the very beginning, which makes this
        // a starts-with test.
        EXPECT_EQ(message.rfind("PNG image is not valid: ", 0), 0u) << name << ": " << message;
        // The prefix alone is not enough: something has to follow it that says what is wrong.
        EXPECT_GT(message.size(), std::string("PNG image is not valid: ").size()) << name;
    }
}

TEST(PngReader, BadFilesSayWhatIsWrong)
{
    const std::vector<std::uint8_t> good = RgbaPng(2, 2, std::vector<std::uint8_t>(16, 77));
    std::vector<std::uint8_t> badCrc = good;
    // The signature takes bytes 0 to 7, the chunk's length and type 8 to 15 and its 13 data bytes
    // 16 to 28, so the four checksum bytes are 29 to 32.
    badCrc[29] ^= 0xFF;  // the IHDR chunk's checksum
    std::vector<std::uint8_t> badData = good;
    // IHDR ends at 33 and the next chunk's length and type take 8 bytes more, so 45 is the fifth
    // byte of its data.
    badData[45] ^= 0xFF;  // inside the compressed pixels, which start at 41
    // These 40 bytes are the signature, the whole IHDR chunk and 7 of the 8 bytes of length and
    // type that open the next chunk.
    const std::vector<std::uint8_t> cut(good.begin(), good.begin() + 40);
    const std::vector<std::uint8_t> signatureOnly(good.begin(), good.begin() + 8);
    const std::vector<std::uint8_t> text = {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd'};
    ExpectInvalidPng(badCrc, "header checksum");
    ExpectInvalidPng(badData, "damaged pixel data");
    ExpectInvalidPng(cut, "cut inside the pixels");
    ExpectInvalidPng(signatureOnly, "signature only");
    ExpectInvalidPng(text, "not a PNG");
    ExpectInvalidPng({}, "empty");
}

// The rows are 5000 / 8 = 625 bytes each, so the samples are complete for the declared size and
// the refusal cannot come from missing data.
TEST(PngReader, RefusesPicturesAboveThePixelLimit)
{
    // 5000 × 5000 is above 2^24 pixels; one bit a pixel keeps the fixture small.
    const auto huge = PngBuilder {}
                          .size(5000, 5000)
                          .type(SPNG_COLOR_TYPE_GRAYSCALE, 1)
                          .samples(std::vector<std::uint8_t>(625 * 5000, 0))
                          .build();
    ExpectInvalidPng(huge, "too large");
}

// Where the chunk of `type` starts in a PNG file, chunk by chunk from the signature on.
std::size_t ChunkAt(const std::vector<std::uint8_t>& file, const char* type)
{
    // The signature is 8 bytes long and is not a chunk, so the walk starts behind it.
    std::size_t at = 8;
    // The size test comes first because the comparison and the step read the 4 length bytes and 4
    // type bytes at this position. Each step is the big-endian data length plus 12 for the length,
    // type and checksum fields, which the stored length leaves out. The bytes are widened before
    // the shift so that a high first byte cannot overflow an int.
    while (at + 8 <= file.size() && std::memcmp(file.data() + at + 4, type, 4) != 0)
        at += 12 +
            (std::size_t(file[at]) << 24 | std::size_t(file[at + 1]) << 16 | std::size_t(file[at + 2]) << 8 |
             file[at + 3]);
    // For a file of whole chunks that lacks the type, this is the file's size and not an error, so
    // callers must know that the chunk is there. With several of one type, the first is found.
    return at;
}

TEST(PngReader, DamageAfterThePixelsIsRefusedToo)
{
    // libspng alone stops once the pixels are inflated, before the image data's checksum.
    const std::vector<std::uint8_t> good = RgbaPng(4, 4, std::vector<std::uint8_t>(64, 90));
    const std::size_t iend = ChunkAt(good, "IEND");
    // IEND carries no data and is 12 bytes long. The offsets below count on it being the last
    // chunk, with the image data's checksum in the four bytes before it.
    ASSERT_EQ(iend + 12, good.size());
    struct Case {
        const char* name;
        std::vector<std::uint8_t> file;
        const char* reason;  // nullptr: it is read
    };
    // One flipped bit is enough to make a checksum wrong while the file keeps its length and chunk
    // layout.
    auto damaged = [&](std::size_t at) {
        std::vector<std::uint8_t> file = good;
        file[at] ^= 0x01;
        return file;
    };
    auto cut = [&](std::size_t length) {
        return std::vector<std::uint8_t>(good.begin(), good.begin() + std::ptrdiff_t(length));
    };
    // A tEXt chunk with a wrong checksum, before IEND: ancillary, so it may be wrong.
    std::vector<std::uint8_t> withText(good.begin(), good.begin() + std::ptrdiff_t(iend));
    // The length 3, the type, the data (keyword a, a zero byte, text b), then 1, 2, 3, 4 in place
    // of the checksum.
    for (const std::uint8_t byte :
         std::initializer_list<std::uint8_t> {0, 0, 0, 3, 't', 'E', 'X', 't', 'a', 0, 'b', 1, 2, 3, 4})
        withText.push_back(byte);
    // IEND goes back behind the new chunk, so the checksum is the one thing wrong with this file.
    withText.insert(withText.end(), good.begin() + std::ptrdiff_t(iend), good.end());
    // Counted from IEND: iend - 1 is the last byte of the IDAT checksum, a cut at iend - 2 leaves
    // two of its four bytes, and a cut at iend + 6 leaves IEND's length and half of its type. A
    // cut exactly at iend removes the end chunk but no image data, and that file is still read.
    const Case cases[] = {
        {"the IDAT chunk's checksum, the last image data", damaged(iend - 1),
         "PNG image is not valid: the IDAT chunk's checksum is wrong"},
        {"cut inside the IDAT checksum", cut(iend - 2), "PNG image is not valid: the file is cut short"},
        {"cut inside the IEND chunk", cut(iend + 6), "PNG image is not valid: the file is cut short"},
        {"no IEND after whole image data", cut(iend), nullptr},
        {"an ancillary chunk's checksum", withText, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (!c.reason) {
            // Tolerated damage must not change the picture either, so the result is compared with
            // that of the undamaged file.
            EXPECT_EQ(DecodePng(c.file), DecodePng(good));
            continue;
        }
        try {
            DecodePng(c.file);
            ADD_FAILURE() << "no error";
        } catch (const EImageError& error) {
            EXPECT_STREQ(error.what(), c.reason);
        }
    }
}

// What libspng would refuse with no more than "non-recoverable state" is told in the file's terms.
TEST(PngReader, AChunkTheImageCannotDoWithoutIsNamed)
{
    // The palette's two colours differ and the samples use them in reverse order, so lost or
    // swapped entries would change the picture.
    const std::vector<std::uint8_t> palette = PngBuilder {}
                                                  .size(2, 1)
                                                  .type(SPNG_COLOR_TYPE_INDEXED, 8)
                                                  .palette({{1, 2, 3, 255}, {4, 5, 6, 255}})
                                                  .samples({1, 0})
                                                  .build();
    const std::vector<std::uint8_t> rgba = RgbaPng(1, 1, {10, 20, 30, 255});
    // `file` with the chunk of `type` taken out, and `chunk` put in before the one of `before`.
    auto edited = [](std::vector<std::uint8_t> file, const char* type, const std::vector<std::uint8_t>& chunk,
                     const char* before) {
        // A null type means that nothing is taken out, and an empty chunk that nothing is put in.
        if (type) {
            const std::size_t at = ChunkAt(file, type);
            // Reads only the low two bytes of the length, which holds for chunks with less than
            // 65536 bytes of data.
            const std::size_t length = 12 + (std::size_t(file[at + 2]) << 8 | file[at + 3]);
            file.erase(file.begin() + std::ptrdiff_t(at), file.begin() + std::ptrdiff_t(at + length));
        }
        // The place is looked up after the removal, because erasing a chunk shifts those behind
        // it.
        file.insert(file.begin() + std::ptrdiff_t(ChunkAt(file, before)), chunk.begin(), chunk.end());
        return file;
    };
    const std::size_t plte = ChunkAt(palette, "PLTE");
    // Everything from PLTE up to tRNS is copied, which is a single chunk only while tRNS directly
    // follows PLTE in the built file.
    const std::vector<std::uint8_t> paletteChunk(palette.begin() + std::ptrdiff_t(plte),
                                                 palette.begin() + std::ptrdiff_t(ChunkAt(palette, "tRNS")));
    struct Case {
        const char* name;
        std::vector<std::uint8_t> file;
        std::vector<std::uint8_t> same;  // what it reads as, or nothing
        const char* reason;
    };
    // PNG marks a chunk as critical by a capital first letter. CRIT and crIt carry the same data
    // and differ in whether a reader may skip them, so the first is refused by name and the second
    // leaves the picture as it was.
    const Case cases[] = {
        {"no PLTE",
         edited(palette, "PLTE", {}, "IDAT"),
         {},
         "PNG image is not valid: the palette image has no PLTE chunk before its image data"},
        {"PLTE after the image data",
         edited(palette, "PLTE", paletteChunk, "IEND"),
         {},
         "PNG image is not valid: the palette image has no PLTE chunk before its image data"},
        {"an unknown critical chunk",
         edited(rgba, nullptr, PngChunk("CRIT", {1, 2, 3}), "IDAT"),
         {},
         "PNG image is not valid: it needs a CRIT chunk, which this program does not know"},
        {"an unknown ancillary chunk", edited(rgba, nullptr, PngChunk("crIt", {1, 2, 3}), "IDAT"), rgba, nullptr},
        {"PLTE in place", palette, palette, nullptr},
    };
    // Why the file is refused, read with its texts (as skin sources are) or without.
    auto refusal = [](const std::vector<std::uint8_t>& file, bool withTexts) {
        // Returns the word read for a file that decodes. It cannot be mistaken for a reason, since
        // those start with the common prefix.
        try {
            std::vector<TPngText> texts;
            DecodePng(file, withTexts ? &texts : nullptr);
            return std::string("read");
        } catch (const EImageError& error) {
            return std::string(error.what());
        }
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (!c.reason) {
            EXPECT_EQ(DecodePng(c.file), DecodePng(c.same));
            continue;
        }
        // Both ways of reading must give the same reason, so asking for the texts cannot change
        // how a bad file is reported.
        EXPECT_EQ(refusal(c.file, true), c.reason);
        EXPECT_EQ(refusal(c.file, false), c.reason);
    }
    // What libspng refuses before the image data is its reason whether the texts are read or not.
    const std::vector<std::uint8_t> header(rgba.begin() + 8, rgba.begin() + std::ptrdiff_t(ChunkAt(rgba, "IDAT")));
    // The copied bytes run from the end of the signature up to IDAT, so the file has its header
    // twice, the second one just before the image data.
    const std::vector<std::uint8_t> twoHeaders = edited(rgba, nullptr, header, "IDAT");
    // The two refusals are compared with each other and not with a fixed text. Only the common
    // prefix is pinned below, which also rules out that both were read.
    EXPECT_EQ(refusal(twoHeaders, true), refusal(twoHeaders, false));
    EXPECT_EQ(refusal(twoHeaders, true).rfind("PNG image is not valid: ", 0), 0u);
}

// The format lets text chunks stand after the image data too, where ImageMagick moves them.
TEST(PngReader, TextChunksAreReadBeforeAndAfterTheImageData)
{
    TRgbaPicture picture(2, 2);
    // One pixel differs from the rest and sits off the diagonal, so a flipped or transposed
    // picture would not compare equal.
    picture.SetPixel(1, 0, {10, 20, 30, 40});
    const TPngText kept[] = {{"Tovrin artwork settings", "matte=202020 threshold=96"}};
    const std::vector<std::uint8_t> before = EncodePng(picture, kept);
    // The tEXt chunk cut out of its place and put after the image data, before IEND.
    const std::size_t text = ChunkAt(before, "tEXt");
    const std::size_t idat = ChunkAt(before, "IDAT");
    // Has to hold before the subtraction below, which is unsigned and would wrap round to a huge
    // length otherwise.
    ASSERT_LT(text, idat);
    const std::size_t textLength = idat - text;  // the chunk is the one before the image data
    std::vector<std::uint8_t> after(before.begin(), before.begin() + std::ptrdiff_t(text));
    after.insert(after.end(), before.begin() + std::ptrdiff_t(idat), before.end());
    // Looked up in the shortened copy: with the text chunk gone, IEND lies textLength bytes
    // earlier than in the first file.
    const std::size_t iend = ChunkAt(after, "IEND");
    after.insert(after.begin() + std::ptrdiff_t(iend), before.begin() + std::ptrdiff_t(text),
                 before.begin() + std::ptrdiff_t(text + textLength));
    // Makes sure that the move took place; otherwise the second file would only repeat the first.
    ASSERT_GT(ChunkAt(after, "tEXt"), ChunkAt(after, "IDAT"));
    // A file that ends without IEND is read, with the texts before its image data.
    const std::vector<std::uint8_t> withoutEnd(before.begin(), before.end() - 12);

    for (const auto& [name, file] : {std::pair {"before", before}, {"after", after}, {"before, no IEND", withoutEnd}}) {
        SCOPED_TRACE(name);
        // A new list for each file, so the count of one below speaks for this file alone.
        std::vector<TPngText> texts;
        EXPECT_EQ(DecodePng(file, &texts), picture);
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_EQ(texts[0].keyword, "Tovrin artwork settings");
        EXPECT_EQ(texts[0].text, "matte=202020 threshold=96");
    }
}

TEST(PngReader, TheHeadSaysTheDeclaredSize)
{
    // 7 x 3 pixels of 4 bytes are the 84 samples. The two sides differ, so width and height taken
    // in the wrong order would show.
    const std::vector<std::uint8_t> file = RgbaPng(7, 3, std::vector<std::uint8_t>(84, 1));
    std::uint32_t width = 0, height = 0;
    // Only the head is handed over, so the size has to come from it without the rest of the file.
    // One byte less must give false, which pins kPngHeadBytes as the smallest length that is
    // enough.
    ASSERT_TRUE(PngDeclaredSize({file.data(), kPngHeadBytes}, width, height));
    EXPECT_EQ(width, 7u);
    EXPECT_EQ(height, 3u);
    EXPECT_FALSE(PngDeclaredSize({file.data(), kPngHeadBytes - 1}, width, height));
}

}  // namespace
