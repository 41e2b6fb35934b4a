/*
 * Checks how pictures with alpha are flattened to a bitmap that knows one transparent key colour.
 * Pixels below the threshold must become the key, the others are blended over a matte, and a blend
 * that would equal the key is moved off it. Chosen cases go through FlattenOne(), a full sweep
 * checks the blending arithmetic by itself, and the larger pictures check position and the key
 * rule.
 */
#include "matte.h"

#include "pictures.h"

#include <gtest/gtest.h>

namespace {

TBitmap FlattenOne(TRgba pixel, TColor matte = clBtnFace, int threshold = kDefaultAlphaThreshold)
{
    TRgbaPicture picture(1, 1);
    picture.SetPixel(0, 0, pixel);
    return FlattenToKey(picture, matte, threshold);
}

TEST(Matte, FlattensEachPixelByItsAlpha)
{
    struct Case {
        const char* name;
        TRgba pixel;
        TColor matte;
        int threshold;
        TColor expected;
    };
    // The matte case works out as (200 * 200 + 32 * 55) / 255 = 163.8, so red is 164; green is
    // 85.3 and blue 6.9, giving 85 and 7. A threshold of 256 lies above the highest alpha, so even
    // an opaque pixel becomes the key.
    const Case cases[] = {
        {"alpha 0 is the key colour", {10, 20, 30, 0}, clBtnFace, 128, clFuchsia},
        {"just below the threshold is the key colour", {10, 20, 30, 127}, clBtnFace, 128, clFuchsia},
        // round((10·128 + 240·127) / 255) = round(124.549) and so on.
        {"at the threshold it is blended", {10, 20, 30, 128}, clBtnFace, 128, RGB(125, 130, 135)},
        {"opaque keeps its colour", {10, 20, 30, 255}, clBtnFace, 128, RGB(10, 20, 30)},
        {"blends with any matte", {200, 100, 0, 200}, RGB(32, 32, 32), 128, RGB(164, 85, 7)},
        {"black matte at half", {255, 255, 255, 128}, clBlack, 128, RGB(128, 128, 128)},
        {"threshold 0 keeps alpha 0 as the matte", {10, 20, 30, 0}, RGB(1, 2, 3), 0, RGB(1, 2, 3)},
        {"threshold 256 keeps nothing", {10, 20, 30, 255}, clBtnFace, 256, clFuchsia},
        {"opaque key colour is nudged", {255, 0, 255, 255}, clBtnFace, 128, kKeyColorNudged},
        {"a blend landing on the key colour is nudged", {255, 0, 255, 200}, clFuchsia, 128, kKeyColorNudged},
        {"255, 0, 254 stays as it is", {255, 0, 254, 255}, clBtnFace, 128, RGB(255, 0, 254)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FlattenOne(c.pixel, c.matte, c.threshold).Pixel(0, 0), c.expected) << c.name;
}

// Every colour, matte and alpha against the rule as written, round((c·a + m·(255 − a)) / 255), in
// exact integers: rounding up at .5 and down below it, which no table of chosen cases pins.
TEST(Matte, EveryBlendIsTheWrittenRuleRounded)
{
    int wrong = 0;
    for (unsigned alpha = 0; alpha < 256; ++alpha)
        for (unsigned matte = 0; matte < 256; ++matte)
            for (unsigned colour = 0; colour < 256; ++colour) {
                // The two weights add up to 255, so the sum is at most 255 * 255 = 65025. As 255
                // is odd, a remainder cannot be exactly half: 127 rounds down and 128 up.
                const unsigned sum = colour * alpha + matte * (255 - alpha);
                // The nearest whole number to sum / 255: up when the remainder is more than half.
                const unsigned expected = sum / 255 + (2 * (sum % 255) > 255 ? 1 : 0);
                const TColor blended = CompositeOverMatte({std::uint8_t(colour), 0, 0, std::uint8_t(alpha)},
                                                          RGB(std::uint8_t(matte), 0, 0));
                // Mismatches are counted and checked once at the end, since the loops make 256 *
                // 256 * 256, nearly 17 million, comparisons.
                wrong += GetRValue(blended) != expected;
            }
    EXPECT_EQ(wrong, 0);
}

TEST(Matte, DefaultsAreTheButtonFaceAndHalfAlpha)
{
    EXPECT_EQ(clBtnFace, RGB(240, 240, 240));
    EXPECT_EQ(kDefaultAlphaThreshold, 128);
    // Black at alpha 128 over 240 gives 240 * 127 / 255 = 119.5, which rounds to 120. It would be
    // the key colour if the default threshold were any higher.
    EXPECT_EQ(FlattenOne({0, 0, 0, 128}).Pixel(0, 0), RGB(120, 120, 120));
}

TEST(Matte, KeepsSizeAndPlaceOfEveryPixel)
{
    TRgbaPicture picture(3, 2);
    picture.SetPixel(0, 0, {255, 0, 0, 255});
    picture.SetPixel(2, 1, {0, 0, 255, 255});
    // Four of the six pixels were not set; they come out as the key colour, so a new picture
    // starts out transparent.
    const TBitmap flat = FlattenToKey(picture);
    ASSERT_EQ(flat.Width(), 3);
    ASSERT_EQ(flat.Height(), 2);
    EXPECT_EQ(Pixels(flat),
              (std::vector<TColor> {RGB(255, 0, 0), clFuchsia, clFuchsia, clFuchsia, clFuchsia, RGB(0, 0, 255)}));
}

TEST(Matte, NoOpaquePixelEverComesOutAsTheKeyColour)
{
    // Every colour near magenta at every alpha over a magenta matte: the worst case.
    TRgbaPicture picture(256, 8);
    for (int alpha = 0; alpha < 256; ++alpha)
        for (int y = 0; y < 8; ++y)
            picture.SetPixel(alpha, y,
                             {std::uint8_t(248 + y), std::uint8_t(y), std::uint8_t(255 - y), std::uint8_t(alpha)});
    const TBitmap flat = FlattenToKey(picture, clFuchsia, 128);
    // Starts at the threshold, because the columns below it are meant to be the key colour.
    for (int alpha = 128; alpha < 256; ++alpha)
        for (int y = 0; y < 8; ++y)
            EXPECT_NE(flat.Pixel(alpha, y), clFuchsia) << "alpha " << alpha << " row " << y;
}

}  // namespace
