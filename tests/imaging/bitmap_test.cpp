/*
 * Checks a bitmap's size, filling and resizing by reading single pixels back. Size and brush
 * colour are set before a fill, as the fill uses both.
 */
#include "bitmap.h"

#include <gtest/gtest.h>

namespace {

TEST(Bitmap, StartsEmptyAndFillsHalfOpenRectangles)
{
    TBitmap bitmap;
    EXPECT_EQ(bitmap.Width(), 0);
    EXPECT_EQ(bitmap.Height(), 0);

    bitmap.SetWidth(4);
    bitmap.SetHeight(3);
    bitmap.SetBrushColor(clFuchsia);
    // The right and bottom edges are left out: only pixels (1, 1) and (2, 1) are filled.
    bitmap.FillRect({1, 1, 3, 2});
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(bitmap.Pixel(x, y), (x >= 1 && x < 3 && y == 1) ? clFuchsia : clBlack) << x << "," << y;
}

TEST(Bitmap, FillIsClippedToThePicture)
{
    TBitmap bitmap;
    bitmap.SetSize(2, 2);
    bitmap.SetBrushColor(clBlue);
    bitmap.FillRect({-5, -5, 100, 100});
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x)
            EXPECT_EQ(bitmap.Pixel(x, y), clBlue);
}

TEST(Bitmap, ResizeKeepsTheOverlapAndBlackensTheRest)
{
    TBitmap bitmap;
    bitmap.SetSize(2, 2);
    bitmap.SetBrushColor(clWhite);
    bitmap.FillRect({0, 0, 2, 2});
    bitmap.SetPixel(1, 1, clFuchsia);
    // The new column x = 2 must come out black, not in the brush's white.
    bitmap.SetSize(3, 2);
    EXPECT_EQ(bitmap.Pixel(1, 1), clFuchsia);
    EXPECT_EQ(bitmap.Pixel(0, 0), clWhite);
    EXPECT_EQ(bitmap.Pixel(2, 0), clBlack);
    // A negative height counts as 0.
    bitmap.SetHeight(-4);
    EXPECT_EQ(bitmap.Height(), 0);
}

}  // namespace
