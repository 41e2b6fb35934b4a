#include "doctor/contrast.h"

#include "pictures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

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

// The rule as docs/doctor.md words it: the difference that kContrastPixels of the opaque pixels
// reach, taken from every pixel's difference, sorted.
bool LowByTheRule(const TBitmap& icon, TColor face)
{
    const double contrast = IconContrast(icon, face);
    return contrast > 0 && contrast < kLowContrastDifference;
}

// Every colour within 12 levels a channel of the face: the threshold of 8 runs through them.
std::vector<TColor> AroundTheFace(TColor face)
{
    std::vector<TColor> colours;
    for (int r = -12; r <= 12; ++r)
        for (int g = -12; g <= 12; ++g)
            for (int b = -12; b <= 12; ++b)
                colours.push_back(RGB(std::uint8_t(GetRValue(face) + r), std::uint8_t(GetGValue(face) + g),
                                      std::uint8_t(GetBValue(face) + b)));
    return colours;
}

TEST(Contrast, OneMeterForManyIconsAnswersAsTheRuleDoesForEach)
{
    for (const TColor face : {clBtnFace, kDarkToolbarFace}) {
        SCOPED_TRACE(face);
        const std::vector<TColor> colours = AroundTheFace(face);
        // More colours than the meter keeps, so that some take each other's place in it.
        TContrastMeter meter(face);
        int low = 0;
        for (const TColor colour : colours) {
            const TBitmap icon = Filled(colour, 1, 1);
            ASSERT_EQ(meter.LowContrast(icon), LowByTheRule(icon, face)) << "one pixel of " << colour;
            low += LowByTheRule(icon, face);
        }
        ASSERT_GT(low, 100);
        ASSERT_LT(low, int(colours.size()) - 100) << "both sides of the threshold are met";
        // Again, in another order and among colours of every kind, which the meter has not met.
        std::mt19937 random(43);
        std::vector<TColor> mixed = colours;
        for (int index = 0; index < 20000; ++index)
            mixed.push_back(TColor(random() & 0xFFFFFF));
        std::shuffle(mixed.begin(), mixed.end(), random);
        for (const TColor colour : mixed)
            ASSERT_EQ(meter.LowContrast(Filled(colour, 1, 1)), LowByTheRule(Filled(colour, 1, 1), face)) << colour;

        // Icons of a few of those colours, with the face's own colour among them (a difference of
        // 0, which no count of pixels makes low contrast) and counts of pixels round a line's worth.
        std::uniform_int_distribution<std::size_t> pick(0, colours.size() - 1);
        std::uniform_int_distribution<int> count(1, 80);
        int lowIcons = 0;
        for (int round = 0; round < 3000; ++round) {
            TBitmap icon = Filled(clFuchsia, 32, 32);
            const TColor palette[] = {colours[pick(random)], colours[pick(random)], colours[pick(random)], face};
            const int pixels = count(random);
            for (int index = 0; index < pixels; ++index)
                icon.SetPixel(int(random() % 32), int(random() % 32), palette[random() % std::size(palette)]);
            ASSERT_EQ(meter.LowContrast(icon), LowByTheRule(icon, face)) << "round " << round;
            ASSERT_EQ(LowContrast(icon, face), LowByTheRule(icon, face)) << "round " << round;
            lowIcons += LowByTheRule(icon, face);
        }
        EXPECT_GT(lowIcons, 300);
        EXPECT_LT(lowIcons, 2700);
    }
    // All the face's colour: its contrast is 0, as an empty icon's is.
    EXPECT_FALSE(TContrastMeter(clBtnFace).LowContrast(Icon(clBtnFace, 300)));
    EXPECT_FALSE(TContrastMeter(clBtnFace).LowContrast(Icon(Grey(238), 10, clBtnFace, 40)));
    EXPECT_TRUE(TContrastMeter(clBtnFace).LowContrast(Icon(Grey(238), 40, clBtnFace, 10)));
}

}  // namespace
