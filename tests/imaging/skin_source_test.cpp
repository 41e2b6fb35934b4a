/*
 * Follows slot artwork through its forms: a key-colour picture or a masked list icon becomes an
 * RGBA source, sources are laid side by side as a strip, and the strip is written to PNG bytes
 * with its settings and read back. The tests go both ways on each step, so a loss in either
 * direction shows as a difference. Dark artwork travels as a second row under the light one, with
 * a list of the slots that own it. Later tests cover files whose settings are absent or garbled,
 * where rows and defaults must fill in. No state is shared between tests.
 */
#include "artwork_icon.h"
#include "errors.h"
#include "formats/png_reader.h"
#include "formats/png_writer.h"
#include "formats/skin_source_file.h"
#include "skin_source.h"
#include "skin_strip.h"

#include "pictures.h"
#include "png_builder.h"

#include <gtest/gtest.h>

namespace {

// Sends the picture through a one-icon list, so the result has the form in which a list stores an
// icon masked on clFuchsia.
TImageList::TIcon MaskedIcon(const TBitmap& icon)
{
    TImageList one(32, 32);
    one.AddMasked(icon, clFuchsia);
    return one.Contents().front();
}

// A 32 × 32 picture of one pixel: `pixel` at (3, 4), transparent elsewhere.
TRgbaPicture Dot(TRgba pixel)
{
    TRgbaPicture picture(32, 32);
    picture.SetPixel(3, 4, pixel);
    return picture;
}

TEST(SkinSource, AKeyColourPictureIsOpaqueButWhereItIsTheKey)
{
    TBitmap icon = Filled(RGB(10, 20, 30), 32, 32);
    icon.SetPixel(0, 0, clFuchsia);
    // Only an exact match counts as the key: blue 254 instead of 255 keeps this pixel opaque.
    icon.SetPixel(1, 0, RGB(255, 0, 254));  // near the key is still artwork
    const TRgbaPicture source = SourceFromKeyPicture(icon);
    EXPECT_EQ(source.Pixel(0, 0).alpha, 0);
    EXPECT_EQ(source.Pixel(1, 0), (TRgba {255, 0, 254, 255}));
    EXPECT_EQ(source.Pixel(5, 5), (TRgba {10, 20, 30, 255}));
    EXPECT_EQ(SourceFromIcon(MaskedIcon(icon), 32, 32), source) << "an icon of a slot list says the same";
    EXPECT_EQ(PartlyTransparentPixels(source), 0);
    // Its icon is the picture itself at any matte and threshold but 0, which keeps every pixel.
    for (const TColor matte : {clBtnFace, kDarkToolbarFace, RGB(1, 200, 3)})
        for (const int threshold : {1, 128, 255})
            EXPECT_EQ(Pixels(IconFromArtwork(source, {matte, threshold})), Pixels(icon)) << matte << " " << threshold;
}

TEST(SkinSource, AStripIsTheCellsSideBySideAndOnlyWholeCellsAreOne)
{
    const std::vector<TRgbaPicture> sources = {Dot({1, 2, 3, 4}), Dot({5, 6, 7, 200}), Dot({9, 9, 9, 255})};
    const TRgbaPicture strip = ComposeSourceStrip(sources);
    ASSERT_EQ(strip.Width(), 96);
    // The second cell starts at x = 32, so its dot at (3, 4) lands at (35, 4).
    EXPECT_EQ(strip.Pixel(32 + 3, 4), (TRgba {5, 6, 7, 200}));
    EXPECT_EQ(CutSourceStrip(strip), sources);
    // No sources would mean a strip of width 0, which is refused instead of returned.
    EXPECT_THROW(ComposeSourceStrip({}), EInvalidImageSize);

    struct Case {
        int width;
        int height;
    };
    // The sizes fail one way or another: empty, a width that is not a multiple of 32 (31, 48), a
    // height that is neither 32 nor 64 (31, 96), and 19 cells where 18 is the limit, in one row
    // and in two.
    for (const Case c : {Case {0, 0}, Case {31, 32}, Case {48, 32}, Case {32, 31}, Case {64, 96}, Case {48, 64},
                         Case {19 * 32, 32}, Case {19 * 32, 64}}) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        try {
            CutSourceRows(TRgbaPicture(c.width, c.height));
            ADD_FAILURE() << "taken as a source";
        } catch (const EImageError& error) {
            // The bytes C3 97 are the multiplication sign in UTF-8. The size in the message is the
            // picture's own, so it differs with the case.
            EXPECT_EQ(error.what(),
                      "The skin source is " + std::to_string(c.width) + " \xC3\x97 " + std::to_string(c.height) +
                          "; a skin source is 32 pixels high (64 with dark artwork) and 32 pixels wide for each of 1 "
                          "to 18 slots");
        }
    }
}

TEST(SkinSourceFile, KeepsEveryPixelAndTheSettings)
{
    std::vector<TRgbaPicture> sources;
    // The red channel tells the cells apart, so swapped or repeated cells would show. The last one
    // is 17 * 14 = 238, still within a byte.
    for (int cell = 0; cell < 18; ++cell)
        sources.push_back(SoftArtwork(32, {std::uint8_t(cell * 14), 90, 200, 255}));
    // Three different channel values, so a matte written in one channel order and read in another
    // would not compare equal.
    const TArtworkSettings settings {RGB(0x12, 0xAB, 0xEF), 77};
    const std::vector<std::uint8_t> file = EncodeSkinSource(sources, settings);

    const TSkinSourceFile read = DecodeSkinSource(file);
    EXPECT_EQ(read.sources, sources) << "straight alpha, every channel exactly";
    EXPECT_EQ(read.kept.matte, settings.matte);
    EXPECT_EQ(read.kept.threshold, settings.threshold);
    // Both values were kept, so the defaults handed to Or have no effect.
    EXPECT_EQ(read.kept.Or({}), settings);
    // Any PNG reader sees an ordinary RGBA strip.
    EXPECT_EQ(DecodePng(file), ComposeSourceStrip(sources));
}

TEST(SkinSourceFile, DarkArtworkIsASecondRowThatReadsBackAsItWasWritten)
{
    const std::vector<TRgbaPicture> light = {Dot({1, 2, 3, 255}), Dot({4, 5, 6, 100}), Dot({7, 8, 9, 255})};
    // Slot 2's own dark artwork is its light one again: still its own.
    const TDarkSources dark = {std::nullopt, Dot({200, 210, 220, 255}), light[2]};
    const TArtworkSettings settings {RGB(1, 2, 3), 90};
    const std::vector<std::uint8_t> file = EncodeSkinSource(light, settings, dark);

    const TSkinSourceFile read = DecodeSkinSource(file);
    EXPECT_EQ(read.sources, light);
    EXPECT_EQ(read.darkSources, dark);
    EXPECT_EQ(read.kept.Or({}), settings);
    // The list from the file is what keeps slot 2 here. Comparing the rows alone would find its
    // two cells equal and take it for a slot without dark artwork.
    EXPECT_EQ(read.kept.darkSlots, (std::vector<int> {1, 2}));
    // Reading and writing again must lose nothing, not even the difference between an absent dark
    // picture and an equal one.
    EXPECT_EQ(EncodeSkinSource(read.sources, read.kept.Or({}), read.darkSources), file) << "byte for byte";

    // Any PNG reader sees both toolbars, the light artwork again where a slot has no dark one.
    const TRgbaPicture strip = DecodePng(file);
    ASSERT_EQ(strip.Height(), 64);
    ASSERT_EQ(strip.Width(), 96);
    // The second row starts at y = 32, so the dot of slot 0 is repeated at (3, 36).
    EXPECT_EQ(strip.Pixel(3, 32 + 4), (TRgba {1, 2, 3, 255}));
    EXPECT_EQ(strip.Pixel(32 + 3, 32 + 4), (TRgba {200, 210, 220, 255}));
    EXPECT_EQ(strip.Pixel(32 + 3, 4), (TRgba {4, 5, 6, 100}));

    // Without dark artwork the file is the one-row file of before, byte for byte.
    EXPECT_EQ(EncodeSkinSource(light, settings, TDarkSources(3)), EncodeSkinSource(light, settings));
    EXPECT_EQ(DecodePng(EncodeSkinSource(light, settings)).Height(), 32);
    // A one-row file gives an empty entry for each of its three slots, not an empty list, so the
    // result can be indexed by slot.
    EXPECT_EQ(DecodeSkinSource(EncodeSkinSource(light, settings)).darkSources, TDarkSources(3));
}

TEST(SkinSourceFile, ATwoRowSourceWhoseChunkAnEditorDroppedHasDarkArtworkWhereTheRowsDiffer)
{
    const std::vector<TRgbaPicture> light = {Dot({1, 2, 3, 255}), Dot({4, 5, 6, 255})};
    const std::vector<TRgbaPicture> below = {light[0], Dot({9, 9, 9, 255})};
    const TSkinSourceFile read = DecodeSkinSource(RgbaPng(ComposeSourceRows(light, below)));
    EXPECT_EQ(read.sources, light);
    // With no list to go by, the cells are compared: slot 0 is the same in both rows and gets
    // none, slot 1 differs and gets the lower cell.
    EXPECT_EQ(read.darkSources, (TDarkSources {std::nullopt, below[1]}));

    // A garbled list is not kept, and the rows say it.
    const TPngText garbled {kSourceSettingsKeyword, "dark=1,x"};
    // The list names slot 1 correctly, but the x after it spoils the whole list. Nothing of it is
    // used, and the result is the same as without the text.
    const TSkinSourceFile again = DecodeSkinSource(EncodePng(ComposeSourceRows(light, below), {&garbled, 1}));
    EXPECT_FALSE(again.kept.darkSlots);
    EXPECT_EQ(again.darkSources, read.darkSources);
}

TEST(SkinSourceFile, ASourceFromAnImageEditorTakesTheDefaultsForWhatItDoesNotKeep)
{
    const TRgbaPicture strip = ComposeSourceStrip(std::vector<TRgbaPicture>(2, Dot({1, 2, 3, 100})));
    struct Case {
        const char* name;
        std::vector<TPngText> texts;
        std::optional<TColor> matte;
        std::optional<int> threshold;
    };
    // The matte under the "Comment" keyword is ignored because only kSourceSettingsKeyword is
    // looked at. In the garbled case a matte of four digits and a threshold of 300 are each
    // dropped, and in the last case the unknown word between two good ones does no harm.
    const Case cases[] = {
        {"no text", {}, std::nullopt, std::nullopt},
        {"other texts only", {{"Software", "GIMP"}, {"Comment", "matte=000000"}}, std::nullopt, std::nullopt},
        {"only the matte", {{kSourceSettingsKeyword, "matte=202020"}}, kDarkToolbarFace, std::nullopt},
        {"garbled values are not kept",
         {{kSourceSettingsKeyword, "matte=2020 threshold=300"}},
         std::nullopt,
         std::nullopt},
        {"words in any order", {{kSourceSettingsKeyword, "threshold=9 colour=red matte=ffffff"}}, clWhite, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TSkinSourceFile read = DecodeSkinSource(EncodePng(strip, c.texts));
        EXPECT_EQ(read.sources.size(), 2u);
        EXPECT_EQ(read.kept.matte, c.matte);
        EXPECT_EQ(read.kept.threshold, c.threshold);
        // Or fills only what is absent: with "matte=202020" alone the matte stays and the
        // threshold becomes 128.
        EXPECT_EQ(read.kept.Or({clBtnFace, 128}),
                  (TArtworkSettings {c.matte.value_or(clBtnFace), c.threshold.value_or(128)}));
    }
    // 40 pixels are one cell and 8 columns over. Such a width is an error here, whereas a BMP
    // strip just loses the extra columns.
    EXPECT_THROW(DecodeSkinSource(RgbaPng(TRgbaPicture(40, 32))), EImageError) << "no whole cells";
    EXPECT_THROW(DecodeSkinSource(std::vector<std::uint8_t> {'B', 'M', 0, 0}), EInvalidArtwork) << "not a PNG";
}

}  // namespace
