/*
 * Checks how image files become RGBA pictures: which BMPs keep their alpha and which come out
 * opaque, how a file's kind is told from its content, and which PNGs are refused for their size.
 * The alpha tests build small BMPs in memory and patch in the alpha mask where a case needs one.
 * The signature and size tests go through real files in a temporary folder, since ReadArtwork
 * takes a path.
 */
#include "formats/artwork_reader.h"

#include "bitmap.h"
#include "errors.h"
#include "formats/png_reader.h"

#include "bmp_builder.h"
#include "files.h"
#include "png_builder.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

namespace {

std::vector<TRgba> ArtworkPixels(const std::vector<std::uint8_t>& file)
{
    const TRgbaPicture picture = DecodeArtwork(file);
    std::vector<TRgba> out;
    for (int y = 0; y < picture.Height(); ++y)
        for (int x = 0; x < picture.Width(); ++x)
            out.push_back(picture.Pixel(x, y));
    return out;
}

// A version 5 header with alpha bit fields, as drawing programs write alpha BMPs.
std::vector<std::uint8_t> V5WithAlpha(std::vector<std::uint32_t> argb)
{
    auto file = BmpBuilder {}
                    .size(2, 1)
                    .bitsPerPixel(32)
                    .headerSize(124)
                    .bitFields(0xFF0000, 0xFF00, 0xFF)
                    .pixels(std::move(argb))
                    .build();
    // Byte 66 is the 14-byte file header plus 52: 40 bytes of basic fields, then the red, green
    // and blue masks of 4 bytes each. With this mask 0x80FF0000 reads as red at alpha 128.
    Patch32(file, 14 + 52, 0, 0xFF000000);  // the alpha mask
    return file;
}

TEST(Artwork, BmpAlphaOnlyWhereTheFileMeansIt)
{
    struct Case {
        const char* name;
        std::vector<std::uint8_t> file;
        std::vector<TRgba> expected;
        bool carriesAlpha;
    };
    // Alpha is the top bit alone here and scales to 0 or 255: 0x8000 | 0x7C00 is opaque red, while
    // 0x001F is full blue at alpha 0.
    auto v5Rgb555 = BmpBuilder {}
                        .size(2, 1)
                        .bitsPerPixel(16)
                        .headerSize(124)
                        .bitFields(0x7C00, 0x03E0, 0x001F)
                        .pixels({0x8000 | 0x7C00, 0x001F})
                        .build();
    Patch32(v5Rgb555, 14 + 52, 0, 0x8000);
    // A mask is not enough for `carriesAlpha`: with every pixel at 255 the answer is false. In a
    // plain 32-bit file a nonzero fourth byte makes the others count, so 0x00FFFFFF is clear
    // beside 0x4000FF00 but opaque beside 0x0000FF00.
    const Case cases[] = {
        {"version 5 with an alpha mask",
         V5WithAlpha({0x80FF0000, 0x000000FF}),
         {{255, 0, 0, 128}, {0, 0, 255, 0}},
         true},
        {"1-5-5-5 with an alpha mask", v5Rgb555, {{255, 0, 0, 255}, {0, 0, 255, 0}}, true},
        {"plain 32-bit with alpha bytes",
         BmpBuilder {}.size(2, 1).bitsPerPixel(32).pixels({0x4000FF00, 0x00FFFFFF}).build(),
         {{0, 255, 0, 64}, {255, 255, 255, 0}},
         true},
        {"plain 32-bit with every alpha byte 0 is opaque",
         BmpBuilder {}.size(2, 1).bitsPerPixel(32).pixels({0x0000FF00, 0x00FFFFFF}).build(),
         {{0, 255, 0, 255}, {255, 255, 255, 255}},
         false},
        {"32-bit bit fields without an alpha mask are opaque",
         BmpBuilder {}
             .size(2, 1)
             .bitsPerPixel(32)
             .bitFields(0xFF0000, 0xFF00, 0xFF)
             .pixels({0x7F0000FF, 0xFF00FF00})
             .build(),
         {{0, 0, 255, 255}, {0, 255, 0, 255}},
         false},
        {"24-bit is opaque",
         BmpBuilder {}.size(2, 1).pixels({RGB(1, 2, 3), clFuchsia}).build(),
         {{1, 2, 3, 255}, {255, 0, 255, 255}},
         false},
        {"version 5 with an alpha mask, every pixel opaque",
         V5WithAlpha({0xFFFF0000, 0xFF0000FF}),
         {{255, 0, 0, 255}, {0, 0, 255, 255}},
         false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ArtworkPixels(c.file), c.expected) << c.name;
        TMemorySource source(c.file);
        EXPECT_EQ(BmpCarriesAlpha(source), c.carriesAlpha) << c.name;
    }
}

TEST(Artwork, PixelsAFileCutShortLeavesOutAreNoAlphaOfItsOwn)
{
    auto file = BmpBuilder {}
                    .size(2, 2)
                    .bitsPerPixel(32)
                    .headerSize(124)
                    .bitFields(0xFF0000, 0xFF00, 0xFF)
                    .pixels({0xFFFF0000, 0xFF0000FF, 0xFFFF0000, 0xFF0000FF})
                    .build();
    Patch32(file, 14 + 52, 0, 0xFF000000);
    file.resize(file.size() - 8);  // the top row
    TMemorySource source(file);
    // The two pixels left are opaque. The two that were cut must not count as alpha 0, or any
    // shortened file would seem to have transparency.
    EXPECT_FALSE(BmpCarriesAlpha(source));
    // Pixels are stored low byte first, so the last byte held is the alpha of the bottom row's
    // right pixel; alpha really present in a cut file still counts.
    file[file.size() - 1] = 0x80;
    TMemorySource halfClear(file);
    EXPECT_TRUE(BmpCarriesAlpha(halfClear));
}

TEST(Artwork, TheSlotListsRoadStillIgnoresAlpha)
{
    TBitmap bitmap;
    bitmap.LoadFromMemory(V5WithAlpha({0x00FF0000, 0x000000FF}));
    EXPECT_EQ(bitmap.Pixel(0, 0), RGB(255, 0, 0));
    EXPECT_EQ(bitmap.Pixel(1, 0), RGB(0, 0, 255));
}

TEST(Artwork, FilesAreToldApartByTheirSignatures)
{
    TempDir dir;
    WriteBytes(dir / "icon.bmp", RgbaPng(1, 1, {1, 2, 3, 4}));  // a PNG whatever its name
    WriteBytes(dir / "icon.png", BmpBuilder {}.size(1, 1).pixels({RGB(5, 6, 7)}).build());
    const std::string text = "not art, only a line of text";
    WriteBytes(dir / "text.png", std::vector<std::uint8_t>(text.begin(), text.end()));
    // Each picture is stored under the other's extension, so a choice by name would go wrong. The
    // BMP holds no alpha and comes back at 255.
    EXPECT_EQ(ReadArtwork(dir / "icon.bmp").Pixel(0, 0), (TRgba {1, 2, 3, 4}));
    EXPECT_EQ(ReadArtwork(dir / "icon.png").Pixel(0, 0), (TRgba {5, 6, 7, 255}));
    EXPECT_THROW(ReadArtwork(dir / "text.png"), EInvalidGraphic);
    EXPECT_THROW(ReadArtwork(dir / "missing.png"), EFOpenError);
}

TEST(Artwork, APngIsReadOnlyOnceItsHeadAndSizeAreWithinTheCaps)
{
    TempDir dir;
    // A 4 GiB file that holds next to nothing: refused from its size, before it is read.
    std::vector<std::uint8_t> head = RgbaPng(1, 1, {1, 2, 3, 4});
    head.resize(kPngHeadBytes);
    WriteBytes(dir / "sparse.png", head);
    // The cast comes first because 4 << 30 does not fit a 32-bit int. The added length reads as
    // zeros, which many file systems keep without writing them.
    std::filesystem::resize_file(dir / "sparse.png", std::uintmax_t(4) << 30);
    // A header that declares more pixels than any reader makes.
    std::vector<std::uint8_t> huge = head;
    // Bytes 16 and 20 are the PNG header's width and height, high byte first, after the signature
    // and the chunk's length and type. Each becomes 0x01000000, or 16,777,216, so one side alone
    // equals the cap on the whole picture.
    for (const std::size_t at : {16u, 20u})
        huge[at] = 0x01, huge[at + 1] = 0, huge[at + 2] = 0, huge[at + 3] = 0;
    WriteBytes(dir / "huge.png", huge);
    const struct {
        const char* file;
        const char* error;
    } cases[] = {
        {"sparse.png", "PNG image is not valid: the file is larger than 256 MiB"},
        {"huge.png", "PNG image is not valid: it has more than 16,777,216 pixels, the most this program reads"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        try {
            ReadArtwork(dir / c.file);
            ADD_FAILURE() << "no error";
        } catch (const EImageError& error) {
            EXPECT_STREQ(error.what(), c.error);
        }
    }
}

}  // namespace
