#include "scale.h"

#include <gtest/gtest.h>

namespace {

TRgbaPicture FilledRgba(int width, int height, TRgba pixel)
{
    TRgbaPicture picture(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            picture.SetPixel(x, y, pixel);
    return picture;
}

// The bounding box of the pixels that are not fully transparent: left, top, right, bottom.
std::array<int, 4> Covered(const TRgbaPicture& picture)
{
    std::array<int, 4> box {picture.Width(), picture.Height(), -1, -1};
    for (int y = 0; y < picture.Height(); ++y)
        for (int x = 0; x < picture.Width(); ++x)
            if (picture.Pixel(x, y).alpha != 0)
                box = {std::min(box[0], x), std::min(box[1], y), std::max(box[2], x + 1), std::max(box[3], y + 1)};
    return box;
}

TEST(Scale, KeepsTheAspectRatioAndCentres)
{
    struct Case {
        int width, height;
        std::array<int, 4> covered;
    };
    const Case cases[] = {
        {64, 64, {0, 0, 32, 32}},
        {128, 64, {0, 8, 32, 24}},
        {64, 128, {8, 0, 24, 32}},
        {48, 16, {0, 10, 32, 21}},
        {16, 16, {0, 0, 32, 32}},
        {1000, 1, {0, 15, 32, 16}},
        {32, 32, {0, 0, 32, 32}},
        // The same, turned: centring across is the same sum as centring down.
        {16, 48, {10, 0, 21, 32}},
        {1, 1000, {15, 0, 16, 32}},
    };
    for (const Case& c : cases) {
        const TRgbaPicture scaled = ScaleToSquare(FilledRgba(c.width, c.height, {9, 99, 199, 255}), 32);
        ASSERT_EQ(scaled.Width(), 32);
        ASSERT_EQ(scaled.Height(), 32);
        EXPECT_EQ(Covered(scaled), c.covered) << c.width << " x " << c.height;
        EXPECT_EQ(scaled.Pixel(c.covered[0], c.covered[1]), (TRgba {9, 99, 199, 255})) << c.width << " x " << c.height;
    }
}

TEST(Scale, AveragesAreasInPremultipliedAlpha)
{
    // 2 × 2 blocks into one pixel each: the colour of the transparent pixel lends nothing.
    TRgbaPicture picture(64, 64);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            picture.SetPixel(x, y, (x + y) % 2 ? TRgba {0, 0, 0, 0} : TRgba {200, 100, 50, 255});
    picture.SetPixel(0, 0, {100, 50, 25, 255});  // the first block: two opaque pixels of two colours
    const TRgbaPicture scaled = ScaleToSquare(picture, 32);
    EXPECT_EQ(scaled.Pixel(0, 0), (TRgba {150, 75, 38, 128}));
    EXPECT_EQ(scaled.Pixel(5, 7), (TRgba {200, 100, 50, 128}));
}

TEST(Scale, SoftEdgesGetNoDarkRim)
{
    // Opaque white beside transparent black: straight averaging would grey the edge.
    TRgbaPicture picture(96, 96);
    for (int y = 0; y < 96; ++y)
        for (int x = 0; x < 47; ++x)
            picture.SetPixel(x, y, {255, 255, 255, 255});
    const TRgbaPicture scaled = ScaleToSquare(picture, 32);  // 3 × 3 blocks; block 15 is 2/3 covered
    EXPECT_EQ(scaled.Pixel(14, 3), (TRgba {255, 255, 255, 255}));
    EXPECT_EQ(scaled.Pixel(15, 3), (TRgba {255, 255, 255, 170}));
    EXPECT_EQ(scaled.Pixel(16, 3).alpha, 0);
}

TEST(Scale, FractionalSpansWeighTheirShare)
{
    // Three columns into two: the middle column is shared half and half.
    TRgbaPicture picture(3, 3);
    for (int y = 0; y < 3; ++y) {
        picture.SetPixel(0, y, {0, 0, 0, 255});
        picture.SetPixel(1, y, {255, 255, 255, 255});
        picture.SetPixel(2, y, {0, 0, 0, 0});
    }
    const TRgbaPicture scaled = ScaleToSquare(picture, 2);
    // Left: 1 black + 0.5 white over 1.5 pixels; right: 0.5 white + 1 transparent.
    EXPECT_EQ(scaled.Pixel(0, 0), (TRgba {85, 85, 85, 255}));
    EXPECT_EQ(scaled.Pixel(1, 0), (TRgba {255, 255, 255, 85}));
}

TEST(Scale, EmptyPictureGivesATransparentSquare)
{
    EXPECT_EQ(ScaleToSquare(TRgbaPicture(), 32), TRgbaPicture(32, 32));
}

}  // namespace
