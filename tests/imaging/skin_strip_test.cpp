/*
 * Checks the way between a strip bitmap and the list of slot icons: strips are loaded into a
 * TImageList, single slots are drawn from it, and the list is composed into a strip again. The
 * strips are generated so that cells differ and corners carry the key colour, which makes a
 * shifted cell or a lost mask visible. Sizes that do not fit whole cells are covered too, as are
 * empty lists and slots past the end. Reading an icon straight from the strip must agree with
 * going through the list.
 */
#include "errors.h"
#include "formats/bmp_reader.h"
#include "skin_strip.h"

#include "files.h"
#include "pictures.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

namespace {

// A strip of `icons` cells, each with its own colours and transparent corners.
TBitmap Strip(int icons)
{
    TBitmap strip;
    strip.SetSize(32 * icons, 32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32 * icons; ++x) {
            // The column within the cell. The corner test uses it so that each cell, not just the
            // strip, gets four key-coloured corners of 3 × 3 pixels.
            const int cx = x % 32;
            const bool corner = (cx < 3 || cx > 28) && (y < 3 || y > 28);
            // Red repeats after 256 columns, so blue carries the cell number: cell 2 has 26, cell
            // 19 has 247. Blue is a multiple of 13 and never 255, so no pixel outside the corners
            // can turn out to be clFuchsia by chance.
            strip.SetPixel(x, y,
                           corner ? clFuchsia : RGB(std::uint8_t(x), std::uint8_t(y * 8), std::uint8_t(x / 32 * 13)));
        }
    return strip;
}

TEST(SkinStrip, SlotTableFollowsTheToolbar)
{
    // ASSERT stops the test on a wrong size, so the indexing below stays inside the table.
    ASSERT_EQ(kSlots.size(), 18u);
    for (int slot = 0; slot < kSlotCount; ++slot)
        EXPECT_EQ(kSlots[std::size_t(slot)].number, slot);
    EXPECT_EQ(kSlots[5].caption, "E-Mail");
    EXPECT_EQ(kSlots[5].button, "tbMail");
    EXPECT_EQ(kSlots[10].caption, "Virus Scan");
    EXPECT_EQ(kSlots[17].button, "tbExit");
}

TEST(SkinStrip, ComposeGivesOneCellPerIcon)
{
    // 20 is more than the toolbar's 18 slots: composing follows the list's count and has no limit
    // of its own there.
    for (int icons : {1, 5, 18, 20}) {
        SCOPED_TRACE(icons);
        TImageList list(32, 32);
        list.AddMasked(Strip(icons), clFuchsia);
        TBitmap composed;
        ComposeStrip(&composed, &list, clFuchsia);
        EXPECT_TRUE(composed == Strip(icons));
    }
}

TEST(SkinStrip, EmptyListComposesToOneCellOfBackColor)
{
    TImageList list(32, 32);
    TBitmap composed;
    // A size and content from before must not survive: the result is one 32 × 32 cell whatever the
    // bitmap held.
    composed.SetSize(100, 100);
    ComposeStrip(&composed, &list, clBlue);
    ASSERT_EQ(composed.Width(), 32);
    ASSERT_EQ(composed.Height(), 32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            ASSERT_EQ(composed.Pixel(x, y), clBlue);
}

TEST(SkinStrip, AllKeyColourIconComposesToKeyColour)
{
    // No pixel of this icon is visible, so the composed cell shows nothing but the back colour it
    // was drawn on.
    const TBitmap blank = Filled(clFuchsia, 32, 32);
    TImageList list(32, 32);
    list.AddMasked(blank, clFuchsia);
    TBitmap composed;
    ComposeStrip(&composed, &list, clFuchsia);
    EXPECT_TRUE(composed == blank);
}

TEST(SkinStripDeathTest, ComposeWithoutAPictureOrListIsAProgrammingError)
{
    TImageList list(32, 32);
    TBitmap bitmap;
    // EXPECT_DEATH runs the call in a child process and looks for the text in its stderr, so the
    // test itself goes on with `list` and `bitmap` untouched.
    EXPECT_DEATH(ComposeStrip(nullptr, &list, clFuchsia), "needs a picture");
    EXPECT_DEATH(ComposeStrip(&bitmap, nullptr, clFuchsia), "needs an image list");
}

TEST(SkinStrip, RenderSlotKeepsTransparentCornersAsKeyColour)
{
    TImageList list(32, 32);
    LoadStrip(list, Strip(3));
    const TBitmap icon = RenderSlotIcon(list, 2);
    ASSERT_EQ(icon.Width(), 32);
    ASSERT_EQ(icon.Height(), 32);
    EXPECT_EQ(icon.Pixel(0, 0), clFuchsia);
    EXPECT_EQ(icon.Pixel(31, 31), clFuchsia);
    // Slot 2 starts at column 64, so the pixel comes from x = 74, y = 10 of the strip: red 74,
    // green 10 * 8 = 80, blue 2 * 13 = 26.
    EXPECT_EQ(icon.Pixel(10, 10), RGB(74, 80, 26));

    // Three icons fill slots 0 to 2. Asking for slot 3 is allowed and gives a picture wholly in
    // the key colour.
    const TBitmap outside = RenderSlotIcon(list, 3);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            ASSERT_EQ(outside.Pixel(x, y), clFuchsia);
}

TEST(SkinStrip, LoadReplacesTheWholeList)
{
    TImageList list(32, 32);
    list.AddMasked(Strip(7), clFuchsia);
    LoadStrip(list, Strip(5));
    // Appending would have given 12.
    EXPECT_EQ(list.Count(), 5);
}

TEST(SkinStrip, EighteenIconSkinGoesFileToSlotsToAnEqualFile)
{
    TempDir dir;
    const TBitmap original = Strip(18);
    original.SaveToFile(dir / "skin.bmp");

    TBitmap loaded;
    loaded.LoadFromFile(dir / "skin.bmp");
    TImageList list(32, 32);
    LoadStrip(list, loaded);
    ASSERT_EQ(list.Count(), 18);
    TBitmap composed;
    ComposeStrip(&composed, &list, clFuchsia);
    composed.SaveToFile(dir / "again.bmp");

    // Equal bytes show that the second file matches the first, and the reread below shows that
    // both hold the original pixels.
    EXPECT_EQ(ReadBytes(dir / "again.bmp"), ReadBytes(dir / "skin.bmp"));
    TBitmap reread;
    reread.LoadFromFile(dir / "again.bmp");
    EXPECT_TRUE(reread == original);
    EXPECT_EQ(reread.Pixel(0, 0), clFuchsia);
}

TEST(SkinStrip, ColumnsPastTheLastWholeCellAreDropped)
{
    TBitmap wide = Strip(3);
    // 100 columns are three cells and 4 left over, which the list does not take.
    wide.SetWidth(100);
    TImageList list(32, 32);
    LoadStrip(list, wide);
    TBitmap composed;
    ComposeStrip(&composed, &list, clFuchsia);
    EXPECT_EQ(composed.Width(), 96);
    EXPECT_TRUE(composed == Strip(3));
}

TEST(SkinStrip, AStripsIconsReadWithoutAListAreTheSlotsIcons)
{
    struct Size {
        int width;
        int height;
    };
    // A cell and more; columns past the last whole cell; rows below the first 32; too narrow, too low.
    for (const Size size : {Size {32, 32}, Size {5 * 32 + 17, 32}, Size {96, 45}, Size {31, 32}, Size {64, 31}}) {
        SCOPED_TRACE(std::to_string(size.width) + " x " + std::to_string(size.height));
        TBitmap strip = Strip(7);
        strip.SetSize(size.width, size.height);
        // Marks the last pixel of the resized strip. At 177 × 32 it lies in the extra columns and
        // at 96 × 45 in the extra rows, so it must not reach an icon; at 32 × 32 it lies in the
        // only cell and must.
        strip.SetPixel(size.width - 1, size.height - 1, RGB(1, 2, 3));
        TImageList list(32, 32);
        // Less than one cell either way is refused by both readers with the same error, unlike a
        // surplus, which is ignored.
        if (size.width < 32 || size.height < 32) {
            EXPECT_THROW(LoadStrip(list, strip), EInvalidImageSize);
            EXPECT_THROW(StripIconCount(strip), EInvalidImageSize);
            continue;
        }
        LoadStrip(list, strip);
        ASSERT_EQ(StripIconCount(strip), list.Count());
        TBitmap icon = Filled(clBlue, 7, 3);  // of another size first: it becomes the icon
        for (int slot = 0; slot < list.Count(); ++slot) {
            // The same bitmap is reused for the following slots, so pixels left from the slot
            // before would show up in the comparison.
            CopyStripIcon(strip, slot, icon);
            EXPECT_TRUE(icon == RenderSlotIcon(list, slot)) << "slot " << slot;
        }
    }
}

}  // namespace
