/*
 * Checks how an image list cuts pictures into equal cells, keeps a key colour transparent, draws
 * its icons and reports its changes. Cells() paints strips whose red channel encodes the cell
 * number, and Marker() reads that number back from the list, so a test can tell which icon ended
 * up at which index. Filled() supplies plain pictures where a single colour is enough. Tests that
 * expect a refusal go on to compare the count, the contents or the number of notifications,
 * because a failed call must leave them as they were.
 */
#include "errors.h"
#include "image_list.h"

#include "pictures.h"

#include <gtest/gtest.h>

namespace {

// A picture of `cells` 32-pixel cells, each filled with its own colour, with one fuchsia corner.
TBitmap Cells(int width, int height = 32)
{
    TBitmap bitmap;
    // Red holds the cell and green the row: pixel (40, 5) has 40 / 32 = 1 and becomes RGB(11, 5,
    // 7). Blue stays at 7, so a painted pixel cannot equal the fuchsia key by accident.
    bitmap.SetSize(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            bitmap.SetPixel(x, y, RGB(std::uint8_t(x / 32 * 10 + 1), std::uint8_t(y), 7));
    // Integer division counts whole cells, so a strip 100 wide gets three corners and its last
    // four columns none.
    for (int cell = 0; cell < width / 32; ++cell)
        bitmap.SetPixel(cell * 32, 0, clFuchsia);
    return bitmap;
}

// The cell colour Cells() gave icon `index`, as seen at one opaque pixel.
TColor Marker(const TImageList& list, int index)
{
    // (5, 5) lies off the key-coloured corner at (0, 0), which looks the same in each cell and
    // would not tell the icons apart.
    return list.Pixel(index, 5, 5);
}

TEST(ImageList, MaskedAddCutsWholeCells)
{
    struct Case {
        int width;
        int height;
        int icons;
    };
    // A width of 100 leaves four columns over and a height of 40 leaves eight rows; both
    // remainders are dropped and make no extra icon. Icon 17 of the widest strip has red 171,
    // still within a byte.
    for (const Case& c :
         {Case {32, 32, 1}, Case {64, 32, 2}, Case {100, 32, 3}, Case {576, 32, 18}, Case {64, 40, 2}}) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        TImageList list(32, 32);
        EXPECT_EQ(list.AddMasked(Cells(c.width, c.height), clFuchsia), 0);
        ASSERT_EQ(list.Count(), c.icons);
        for (int index = 0; index < c.icons; ++index) {
            EXPECT_EQ(Marker(list, index), RGB(std::uint8_t(index * 10 + 1), 5, 7));
            EXPECT_TRUE(list.Transparent(index, 0, 0));
            EXPECT_FALSE(list.Transparent(index, 1, 0));
            EXPECT_EQ(list.Pixel(index, 31, 31), RGB(std::uint8_t(index * 10 + 1), 31, 7))
                << "the top 32 rows are kept";
        }
        EXPECT_EQ(list.AddMasked(Cells(32), clFuchsia), c.icons) << "returns the first index added";
    }
}

TEST(ImageList, TooSmallPictureFailsAndAddsNothing)
{
    TImageList list(32, 32);
    // One icon goes in first, so a count of 1 after each refusal shows that nothing was added and
    // nothing was lost.
    list.AddMasked(Cells(32), clFuchsia);
    for (const auto& [width, height] : {std::pair {31, 32}, {32, 31}, {0, 0}}) {
        EXPECT_THROW(
            {
                try {
                    list.AddMasked(Cells(width, height), clFuchsia);
                } catch (const EImageError& error) {
                    EXPECT_STREQ(error.what(), "Invalid image size");
                    // The text is checked through the base class; the bare throw then passes on
                    // the same object with its own type, which EXPECT_THROW needs to match
                    // EInvalidImageSize.
                    throw;
                }
            },
            EInvalidImageSize);
        EXPECT_EQ(list.Count(), 1);
    }
}

TEST(ImageList, CellsWithoutPixelsTakeNoPicture)
{
    // With a cell side of 0 there is no number of cells to divide the 64 by 32 strip into, so both
    // calls must refuse instead of counting.
    for (const auto& [width, height] : {std::pair {0, 32}, std::pair {32, 0}, std::pair {0, 0}}) {
        TImageList list(width, height);
        EXPECT_THROW(list.AddMasked(Cells(64), clFuchsia), EInvalidImageSize) << width << " x " << height;
        EXPECT_THROW(list.InsertMasked(0, Cells(64), clFuchsia), EInvalidImageSize);
        EXPECT_EQ(list.Count(), 0);
    }
}

TEST(ImageList, InsertPlacesTheIconAndShiftsTheRest)
{
    TImageList list(32, 32);
    list.AddMasked(Cells(96), clFuchsia);  // markers of cells 0, 1, 2
    TBitmap single = Cells(32);
    // White at the pixel Marker() reads tells this icon from cell 0 of the strip, which Cells(32)
    // would otherwise match exactly.
    single.SetPixel(5, 5, clWhite);

    list.InsertMasked(0, single, clFuchsia);
    ASSERT_EQ(list.Count(), 4);
    EXPECT_EQ(Marker(list, 0), clWhite);
    // The old icons moved up by one: index 3 now holds cell 2, with red (3 - 1) * 10 + 1 = 21.
    for (int index = 1; index < 4; ++index)
        EXPECT_EQ(Marker(list, index), RGB(std::uint8_t((index - 1) * 10 + 1), 5, 7));

    // An index equal to Count is still a place to insert, at the end. The list then holds five
    // icons, so 6 is one too far.
    list.InsertMasked(4, single, clFuchsia);
    EXPECT_EQ(list.Count(), 5);
    EXPECT_EQ(Marker(list, 4), clWhite);

    EXPECT_THROW(list.InsertMasked(6, single, clFuchsia), EInvalidImageListIndex);
    EXPECT_THROW(list.InsertMasked(-1, single, clFuchsia), EInvalidImageListIndex);
    EXPECT_EQ(list.Count(), 5);
}

TEST(ImageList, DeleteAndClear)
{
    TImageList list(32, 32);
    list.AddMasked(Cells(96), clFuchsia);
    try {
        // Count is 3 here, which is a valid place to insert but not an icon to delete.
        list.Delete(3);
        ADD_FAILURE() << "deleted past the end";
    } catch (const EImageError& error) {
        EXPECT_STREQ(error.what(), "Invalid ImageList Index");
    }
    list.Delete(1);
    ASSERT_EQ(list.Count(), 2);
    // Cell 2 closed the gap left by cell 1, hence red 2 * 10 + 1 = 21.
    EXPECT_EQ(Marker(list, 1), RGB(21, 5, 7));
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
    // Clearing a list that is already empty is allowed and leaves it empty.
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
}

TEST(ImageList, DrawLeavesTransparentPixelsOfTheTarget)
{
    TBitmap source = Filled(clFuchsia, 32, 32);
    // Differs from the key by one in blue, so a match with any tolerance would make it
    // transparent.
    source.SetPixel(1, 0, RGB(255, 0, 254));
    TImageList list(32, 32);
    list.AddMasked(source, clFuchsia);

    for (TColor background : {clFuchsia, clWhite}) {
        TBitmap target = Filled(background, 40, 40);
        list.Draw(target, 8, 8, 0);
        // With the icon at (8, 8), its pixel (1, 0) lands on (9, 8) and its last pixel (31, 31) on
        // (39, 39), the target's own last.
        EXPECT_EQ(target.Pixel(8, 8), background);
        EXPECT_EQ(target.Pixel(9, 8), RGB(255, 0, 254)) << "one off the key colour is opaque";
        EXPECT_EQ(target.Pixel(39, 39), background);
    }
    TBitmap small;
    small.SetSize(4, 4);
    // At x = -1 the icon's first column falls off the target, so its pixel (1, 0) lands on (0, 0).
    list.Draw(small, -1, 0, 0);  // clipped at every edge
    EXPECT_EQ(small.Pixel(0, 0), RGB(255, 0, 254));
}

TEST(ImageList, DrawingOnAColourIsFillingTheCellAndDrawing)
{
    TImageList list(32, 32);
    list.AddMasked(Cells(64), clFuchsia);
    // Inside, and clipped at each edge of the target.
    for (const auto& [x, y] : {std::pair {4, 3}, std::pair {-5, 0}, std::pair {20, -7}, std::pair {30, 30}}) {
        // A patterned target shows up a stray write outside the cell, which a plain one could
        // hide.
        TBitmap filled = Cells(50, 45);
        filled.SetBrushColor(RGB(0, 255, 0));
        filled.FillRect({x, y, x + 32, y + 32});
        list.Draw(filled, x, y, 1);
        TBitmap inOnePass = Cells(50, 45);
        list.DrawOnColor(inOnePass, x, y, 1, RGB(0, 255, 0));
        EXPECT_EQ(Pixels(inOnePass), Pixels(filled)) << x << ", " << y;
    }
}

TEST(ImageList, GetBitmapDrawsOverThePictureOrLeavesIt)
{
    TImageList list(32, 32);
    list.AddMasked(Cells(32), clFuchsia);
    TBitmap picture = Filled(clBlue, 32, 32);
    // Index 1 equals Count. The answer is false rather than an exception, and the picture stays
    // blue.
    EXPECT_FALSE(list.GetBitmap(1, picture));
    EXPECT_EQ(picture.Pixel(5, 5), clBlue);
    EXPECT_TRUE(list.GetBitmap(0, picture));
    EXPECT_EQ(picture.Pixel(0, 0), clBlue) << "the transparent corner shows what was there";
    EXPECT_EQ(picture.Pixel(5, 5), RGB(1, 5, 7));
}

TEST(ImageList, ObserversHearEveryChangeOnceWithTheIconsItChanged)
{
    using TChange = TImageList::TChange;
    TImageList list(32, 32);
    std::vector<TChange> changes;
    const int token = list.Subscribe([&](const TChange& change) { changes.push_back(change); });
    list.AddMasked(Cells(64), clFuchsia);
    list.InsertMasked(1, Cells(32), clFuchsia);
    list.ReplaceMasked(2, Cells(32), clFuchsia);
    list.ReplaceMasked(3, Cells(32), clFuchsia);
    list.Delete(0);
    list.Splice(1, 2, {list.Contents()[0]});
    list.AssignMasked(Cells(96), clFuchsia);
    list.Clear();
    // Each entry gives the index, the icons removed there and the icons added. The count runs 2,
    // 3, 3, 4, 3, 2, 3, 0, so replacing at 2 swaps an icon while replacing at 3, then equal to
    // Count, removes none. Assigning swaps two icons for three in a single change.
    const std::vector<TChange> expected {{0, 0, 2}, {1, 0, 1}, {2, 1, 1}, {3, 0, 1},
                                         {0, 1, 0}, {1, 2, 1}, {0, 2, 3}, {0, 3, 0}};
    EXPECT_EQ(changes, expected);
    // The list was just cleared, so even index 0 is out of range.
    EXPECT_THROW(list.Delete(0), EInvalidImageListIndex);
    EXPECT_THROW(list.AddMasked(Cells(31), clFuchsia), EInvalidImageSize);
    EXPECT_EQ(changes.size(), expected.size()) << "a failed operation is no change";
    list.Unsubscribe(token);
    list.Clear();
    EXPECT_EQ(changes.size(), expected.size());
}

TEST(ImageList, ReplaceIsOneChangeInPlaceOrAtTheEnd)
{
    TImageList list(32, 32);
    list.AddMasked(Cells(96), clFuchsia);
    int calls = 0;
    list.Subscribe([&](const TImageList::TChange&) { ++calls; });
    TBitmap blue = Filled(clBlue, 32, 32);
    blue.SetPixel(0, 0, clFuchsia);

    list.ReplaceMasked(1, blue, clFuchsia);
    EXPECT_EQ(calls, 1);
    ASSERT_EQ(list.Count(), 3);
    EXPECT_EQ(Marker(list, 0), RGB(1, 5, 7));
    EXPECT_EQ(Marker(list, 1), clBlue);
    EXPECT_TRUE(list.Transparent(1, 0, 0));
    EXPECT_EQ(Marker(list, 2), RGB(21, 5, 7));

    list.ReplaceMasked(3, blue, clFuchsia);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(list.Count(), 4) << "at Count it appends";

    const auto before = list.Contents();
    // Count is 4, so 5 lies past the appending place. The next call has a good index and fails on
    // the picture alone.
    EXPECT_THROW(list.ReplaceMasked(5, blue, clFuchsia), EInvalidImageListIndex);
    EXPECT_THROW(list.ReplaceMasked(0, Cells(31), clFuchsia), EInvalidImageSize);
    EXPECT_EQ(list.Contents(), before);
    EXPECT_EQ(calls, 2);
}

TEST(ImageList, AddingManyPicturesIsOneChangeOrNone)
{
    TImageList list(32, 32);
    int calls = 0;
    list.Subscribe([&](const TImageList::TChange&) { ++calls; });
    const std::vector<TBitmap> pictures {Cells(32), Cells(64), Filled(clBlue, 32, 32)};
    EXPECT_EQ(list.AddMasked(pictures, clFuchsia), 0);
    EXPECT_EQ(calls, 1);
    ASSERT_EQ(list.Count(), 4);
    // The pictures give 1 + 2 + 1 icons, so index 2 is the second cell of the 64-wide one.
    EXPECT_EQ(Marker(list, 2), RGB(11, 5, 7));
    EXPECT_EQ(Marker(list, 3), clBlue);

    // The good picture comes first: adding one by one would have left it in the list before the
    // second failed.
    const std::vector<TBitmap> oneTooSmall {Cells(32), Cells(31)};
    EXPECT_THROW(list.AddMasked(oneTooSmall, clFuchsia), EInvalidImageSize);
    EXPECT_EQ(list.Count(), 4) << "none is added";
    EXPECT_EQ(calls, 1);
}

TEST(ImageList, AssigningAStripRefillsTheStorageItHas)
{
    TImageList list(32, 32);
    int changes = 0;
    list.Subscribe([&](const TImageList::TChange&) { ++changes; });
    list.AssignMasked(Cells(96), clFuchsia);
    ASSERT_EQ(list.Count(), 3);
    // The address of icon 1's pixels, compared after the next assignment to show that its storage
    // was filled again and not replaced.
    const TColor* storage = list.Contents()[1].pixels.data();
    // Another strip of as many cells: the same storage, the new pixels.
    TBitmap other = Cells(96);
    // This is pixel (5, 5) of cell 1, the one Marker(list, 1) reads.
    other.SetPixel(32 + 5, 5, RGB(1, 2, 3));
    list.AssignMasked(other, clFuchsia);
    EXPECT_EQ(list.Contents()[1].pixels.data(), storage);
    EXPECT_EQ(Marker(list, 1), RGB(1, 2, 3));
    TImageList fresh(32, 32);
    fresh.AddMasked(other, clFuchsia);
    EXPECT_EQ(list.Contents(), fresh.Contents()) << "as a list cut anew";
    // Another count: cut anew; too small a picture: nothing changes.
    list.AssignMasked(Cells(64), clFuchsia);
    EXPECT_EQ(list.Count(), 2);
    const auto before = list.Contents();
    EXPECT_THROW(list.AssignMasked(Cells(31), clFuchsia), EInvalidImageSize);
    EXPECT_EQ(list.Contents(), before);
    EXPECT_EQ(changes, 3) << "one notification a change, none for the refusal";
}

}  // namespace
