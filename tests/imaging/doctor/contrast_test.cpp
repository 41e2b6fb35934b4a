#include "doctor/contrast.h"

#include "pictures.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TColor Grey(int level)
{
    return RGB(std::uint8_t(level), std::uint8_t(level), std::uint8_t(level));
}

// The grey nearest `face` on the side of `towards` that reaches the threshold, found by stepping,
// so that the test holds the threshold and not a level worked out by hand.
int FirstReachingGrey(TColor face, int from, int step)
{
    int level = from;
    while (ColourDifference(Grey(level), face) < kLowContrastDifference)
        level += step;
    return level;
}

// A key-colour icon with `count` pixels of `art` on a row-by-row run, `rest` pixels of `faint`
// after them, the key colour elsewhere.
TBitmap Icon(TColor art, int count, TColor faint = clFuchsia, int rest = 0)
{
    TBitmap icon = Filled(clFuchsia, 32, 32);
    for (int index = 0; index < count + rest; ++index)
        icon.SetPixel(index % 32, index / 32, index < count ? art : faint);
    return icon;
}

TEST(Contrast, TheDifferenceIsCie1976sInCielab)
{
    EXPECT_NEAR(ColourDifference(clBlack, clWhite), 100.0, 1e-3);
    EXPECT_DOUBLE_EQ(ColourDifference(kDarkToolbarFace, kDarkToolbarFace), 0.0);
    EXPECT_DOUBLE_EQ(ColourDifference(clBlue, clWhite), ColourDifference(clWhite, clBlue));
    // Published CIELAB of sRGB red (D65): 53.24, 80.09, 67.20.
    EXPECT_NEAR(ColourDifference(RGB(255, 0, 0), clBlack), std::hypot(53.24, 80.09, 67.20), 0.05);
    // Green as light as the light face still stands out by its colour.
    EXPECT_GT(ColourDifference(RGB(0, 255, 40), clBtnFace), 100.0);
}

TEST(Contrast, AnIconIsLowWhenFewerThanALineOfItsPixelsReachTheThreshold)
{
    struct Face {
        const char* name;
        TColor face;
        int from;
        int step;
    };
    for (const Face& f : {Face {"dark face", kDarkToolbarFace, 32, 1}, Face {"light face", clBtnFace, 240, -1}}) {
        SCOPED_TRACE(f.name);
        const int reaching = FirstReachingGrey(f.face, f.from, f.step);
        const TColor just = Grey(reaching);
        const TColor shortOf = Grey(reaching - f.step);
        ASSERT_GE(ColourDifference(just, f.face), kLowContrastDifference);
        ASSERT_LT(ColourDifference(shortOf, f.face), kLowContrastDifference);

        EXPECT_FALSE(LowContrast(Icon(just, 400), f.face)) << "the threshold's side that shows";
        EXPECT_TRUE(LowContrast(Icon(shortOf, 400), f.face)) << "one level short";
        // A line's worth of strong pixels is enough; one short of it is not.
        EXPECT_FALSE(LowContrast(Icon(Grey(f.step > 0 ? 255 : 0), 32, shortOf, 400), f.face));
        EXPECT_TRUE(LowContrast(Icon(Grey(f.step > 0 ? 255 : 0), 31, shortOf, 400), f.face));
        // An icon smaller than a line needs all of its pixels to stand out.
        EXPECT_FALSE(LowContrast(Icon(just, 5), f.face));
        EXPECT_TRUE(LowContrast(Icon(Grey(f.step > 0 ? 255 : 0), 4, shortOf, 1), f.face));
    }
    EXPECT_FALSE(LowContrast(Filled(clFuchsia, 32, 32), kDarkToolbarFace)) << "an empty icon is empty, not faint";
    EXPECT_EQ(IconContrast(Filled(clFuchsia, 32, 32), clBtnFace), 0.0);
    // A faint white icon on the light toolbar, dark lines on the dark one.
    EXPECT_TRUE(LowContrast(Icon(Grey(252), 300), clBtnFace));
    EXPECT_TRUE(LowContrast(Icon(RGB(35, 38, 41), 300), kDarkToolbarFace));
    EXPECT_FALSE(LowContrast(Icon(RGB(35, 38, 41), 300), clBtnFace));
    EXPECT_FALSE(LowContrast(Icon(RGB(0, 255, 40), 300), clBtnFace)) << "bright green on the light face";
}

}  // namespace
