/*
 * Checks that a TSkin and the TImageList it is built on stay in step, whichever of the two is
 * changed. Changes made through the skin set artwork and derive the icon from it; changes made
 * straight to the list reach the skin, which then works out a source from the icon. The fixture
 * records the changes reported to a subscriber, and the tests compare them as first slot, slots
 * removed and slots added. Snapshots taken with Slots() serve to undo, and show which slots were
 * left alone. The last test adds dark artwork, which lives beside the source and leaves the icon
 * as it is.
 */
#include "artwork_icon.h"
#include "skin.h"
#include "skin_source.h"
#include "skin_strip.h"

#include "pictures.h"

#include <gtest/gtest.h>

namespace {

using TChange = TSkin::TChange;

// Gives the icon in the form a list stores it, so it can be compared directly with an entry of
// Contents().
TImageList::TIcon MaskedIcon(const TBitmap& icon)
{
    TImageList one(32, 32);
    one.AddMasked(icon, clFuchsia);
    return one.Contents().front();
}

class SkinTest : public ::testing::Test {
protected:
    SkinTest()
    {
        // The checks run inside the notification itself, so a skin that told its subscribers
        // before both sides were updated would fail here even if it caught up afterwards.
        skin.Subscribe([this](const TChange& change) {
            changes.push_back(change);
            // Whoever hears a change finds icons and sources already in step.
            ASSERT_EQ(skin.Count(), list.Count());
            for (int slot = 0; slot < skin.Count(); ++slot)
                EXPECT_EQ(skin.Slots()[std::size_t(slot)]->icon, list.Contents()[std::size_t(slot)]) << slot;
        });
    }

    TBitmap Icon(TColor colour) { return Filled(colour, 32, 32); }

    // The order matters: `skin` is built on `list`, so the list has to be constructed before it
    // and destroyed after it.
    TImageList list {32, 32};
    TSkin skin {list};
    std::vector<TChange> changes;
};

TEST_F(SkinTest, AnIconPutByTheListItselfHasTheSourceItsPixelsSayAndMovedOnesKeepTheirs)
{
    const TRgbaPicture soft = SoftArtwork(32, {200, 0, 0, 255});
    skin.PutArtwork({{0, soft}}, {});
    // This goes past the skin on purpose. The skin hears of it from the list and has only the
    // icon's pixels to make a source from.
    list.AddMasked(Icon(clBlue), clFuchsia);
    EXPECT_EQ(skin.Source(1), SourceFromKeyPicture(Icon(clBlue)));
    EXPECT_EQ(skin.Source(0), soft);

    list.InsertMasked(0, Icon(clWhite), clFuchsia);
    ASSERT_EQ(skin.Count(), 3);
    EXPECT_EQ(skin.Source(1), soft) << "moved up with its icon";
    list.Delete(0);
    EXPECT_EQ(skin.Source(0), soft) << "and back";
    // A BMP icon over soft artwork: the artwork is gone, even when the pixels are the same.
    list.ReplaceMasked(0, IconFromArtwork(soft, {}), clFuchsia);
    EXPECT_EQ(skin.Source(0), SourceFromKeyPicture(IconFromArtwork(soft, {})));
    // In order: artwork into the empty skin, an icon added behind it, one inserted in front, that
    // one deleted, and the replacement, which takes one slot out and puts one in.
    const std::vector<TChange> expected {{0, 0, 1}, {1, 0, 1}, {0, 0, 1}, {0, 1, 0}, {0, 1, 1}};
    EXPECT_EQ(changes, expected);
}

TEST_F(SkinTest, PuttingArtworkChangesOnlyItsSlotsAndFillsAGapWithEmptyCells)
{
    list.AddMasked(Icon(clBlue), clFuchsia);
    list.AddMasked(Icon(clWhite), clFuchsia);
    const TSkin::TSlotStates before = skin.Slots();
    changes.clear();

    const TRgbaPicture soft = SoftArtwork(32, {0, 0, 200, 255});
    // A threshold of 0 would blend fully transparent pixels: the empty cells stay key colour.
    const TArtworkSettings settings {RGB(32, 32, 32), 0};
    // Slot 4 lies beyond the two that exist, so slots 2 and 3 have to be created as well. The
    // change {1, 1, 4} says so: old slot 1 goes, slots 1 to 4 come.
    skin.PutArtwork({{1, soft}, {4, soft}}, settings);
    ASSERT_EQ(skin.Count(), 5);
    // The state of slot 0 is compared with the one taken before, so rebuilding it needlessly would
    // be noticed.
    EXPECT_EQ(skin.Slots()[0], before[0]) << "an untouched slot is the same, shared";
    EXPECT_EQ(list.Contents()[1], MaskedIcon(IconFromArtwork(soft, settings)));
    EXPECT_EQ(skin.Source(4), soft);
    for (int slot : {2, 3}) {
        EXPECT_EQ(skin.Source(slot), TRgbaPicture(32, 32)) << slot;
        EXPECT_TRUE(list.Transparent(slot, 0, 0)) << slot;
        EXPECT_TRUE(list.Transparent(slot, 16, 16)) << slot;
    }
    EXPECT_EQ(changes, (std::vector<TChange> {{1, 1, 4}})) << "one change, from the first slot it touched";
}

TEST_F(SkinTest, ReflattenMakesEveryIconAnewInOneChangeAndKeepsTheArtwork)
{
    const TRgbaPicture soft[2] = {SoftArtwork(32, {200, 0, 0, 255}), SoftArtwork(32, {0, 0, 200, 255})};
    skin.SetSources({soft[0], soft[1]}, {});
    // Two settings in a row show that the second icon is made from the artwork and not from the
    // icon of the first pass, whose soft edges are already gone.
    for (const TArtworkSettings settings :
         {TArtworkSettings {kDarkToolbarFace, 128}, TArtworkSettings {RGB(0, 128, 0), 10}}) {
        changes.clear();
        skin.Reflatten(settings);
        EXPECT_EQ(changes, (std::vector<TChange> {{0, 2, 2}}));
        for (int slot = 0; slot < 2; ++slot) {
            EXPECT_EQ(list.Contents()[std::size_t(slot)], MaskedIcon(IconFromArtwork(soft[slot], settings)));
            EXPECT_EQ(skin.Source(slot), soft[slot]) << "the artwork stays";
        }
    }
}

TEST_F(SkinTest, RestoreGivesBackTheSlotsAndChangesOnlyThoseThatDiffer)
{
    const TRgbaPicture soft = SoftArtwork(32, {10, 200, 0, 255});
    skin.SetSources({soft, soft, soft, soft}, {});
    // The snapshot keeps the slot states alive by itself; the changes below, even clearing the
    // list, do not reach into it.
    const TSkin::TSlotStates kept = skin.Slots();

    skin.PutArtwork({{2, SoftArtwork(32, {1, 2, 3, 255})}}, {});
    changes.clear();
    skin.Restore(kept);
    EXPECT_EQ(skin.Source(2), soft);
    // Only slot 2 was given other artwork, so slots 0, 1 and 3 are neither removed nor added
    // again.
    EXPECT_EQ(changes, (std::vector<TChange> {{2, 1, 1}}));

    // Through the list the artwork is lost; the kept slots give it back, icons and sources as one.
    list.Clear();
    list.AddMasked(Icon(clBlue), clFuchsia);
    changes.clear();
    skin.Restore(kept);
    EXPECT_EQ(skin.Slots(), kept);
    // The one blue icon goes and the four kept slots come in a single change.
    EXPECT_EQ(changes, (std::vector<TChange> {{0, 1, 4}}));
    changes.clear();
    skin.Restore(kept);
    EXPECT_TRUE(changes.empty()) << "nothing differs, nothing changes";

    // A slot taken out of the middle: only it is spliced.
    TSkin::TSlotStates fewer = kept;
    fewer.erase(fewer.begin() + 1);
    skin.Restore(fewer);
    // The four slots hold the same artwork, so comparing pictures could not tell which one is
    // missing: a scan from the front would match three and report {3, 1, 0}. The expected {1, 1,
    // 0} holds only if slots are told apart by identity.
    EXPECT_EQ(changes, (std::vector<TChange> {{1, 1, 0}}));
}

TEST_F(SkinTest, AnEditChangesTheSourceAndTheIconFollowsByTheArtworkRule)
{
    list.AddMasked(Icon(clBlue), clFuchsia);
    list.AddMasked(Icon(clWhite), clFuchsia);
    const TSkin::TSlotStates before = skin.Slots();
    changes.clear();
    const TArtworkSettings dark {RGB(32, 32, 32), 100};
    const TRgba halfRed {255, 0, 0, 128};
    // The callback edits the slot's source in place; the icon is then made from the result with
    // the settings given here.
    skin.EditSource(
        1, [&](TRgbaPicture& source) { source.SetPixel(3, 4, halfRed); }, dark);
    EXPECT_EQ(changes, (std::vector<TChange> {{1, 1, 1}}));
    EXPECT_EQ(skin.Slots()[0], before[0]);
    EXPECT_EQ(skin.Source(1).Pixel(3, 4), halfRed) << "the source keeps the alpha";
    // The expected icon is made from the source after the edit, so this checks the link between
    // the two rather than fixed pixel values.
    EXPECT_EQ(list.Contents()[1], MaskedIcon(IconFromArtwork(skin.Source(1), dark)));

    changes.clear();
    skin.EditSource(
        1, [](TRgbaPicture&) {}, dark);
    // The callback ran, but the result equals what was there, so subscribers are not told.
    EXPECT_TRUE(changes.empty()) << "an edit that changes no pixel is no change";

    // Slot 2 equals the count of the two existing slots, so the edit adds a slot instead of
    // changing one.
    skin.EditSource(
        2, [&](TRgbaPicture& source) { source.SetPixel(0, 0, OpaqueRgba(clBlue)); }, dark);
    ASSERT_EQ(skin.Count(), 3) << "the next free slot is filled";
    EXPECT_EQ(skin.Source(2).Pixel(0, 0), OpaqueRgba(clBlue));
    EXPECT_EQ(skin.Source(2).Pixel(1, 0), TRgba {}) << "from a clear picture";
    EXPECT_TRUE(list.Transparent(2, 1, 0));
}

TEST_F(SkinTest, SwappingTradesIconAndSourceAsOneChange)
{
    for (TColor colour : {clBlue, clWhite, clBlack})
        list.AddMasked(Icon(colour), clFuchsia);
    const TSkin::TSlotStates before = skin.Slots();
    changes.clear();
    skin.SwapSlots(2, 1);
    // The slots were given as 2 and 1; the change starts at the lower one and covers both, two out
    // and two in.
    EXPECT_EQ(changes, (std::vector<TChange> {{1, 2, 2}}));
    EXPECT_EQ(skin.Slots(), (TSkin::TSlotStates {before[0], before[2], before[1]}));
    // The states moved whole, so the list now shows at slot 1 the icon that belonged to slot 2.
    EXPECT_EQ(list.Contents()[1], before[2]->icon);
}

TEST(SkinChange, ChangedSlotsReachTheOldEndWhenTheCountChanged)
{
    // The result is a half-open range, so (3, 4) is slot 3 alone. The count passed in is the one
    // after the change.
    EXPECT_EQ(ChangedSlots({3, 1, 1}, 10), std::pair(3, 4));
    EXPECT_EQ(ChangedSlots({3, 0, 1}, 10), std::pair(3, 10)) << "an insert moves the slots behind it";
    EXPECT_EQ(ChangedSlots({0, 5, 0}, 0), std::pair(0, 5)) << "a clear empties the old slots";
    // Four slots remain after three went and one came, so there were 4 - 1 + 3 = 6. The range runs
    // to that old end, because slots 4 and 5 are empty now and must be redrawn too.
    EXPECT_EQ(ChangedSlots({2, 3, 1}, 4), std::pair(2, 6));
}

TEST_F(SkinTest, DarkArtworkIsASlotsOwnBesideItsSourceAndNeverItsIcon)
{
    const TRgbaPicture soft = SoftArtwork(32, {20, 20, 20, 255});
    const TRgbaPicture pale = SoftArtwork(32, {230, 230, 230, 255});
    skin.PutArtwork({{0, soft}, {1, soft}}, {});
    // A copy of the icons as the light artwork made them, to compare with after the dark artwork
    // is put.
    const TImageList::TContents icons = list.Contents();
    EXPECT_FALSE(skin.HasDarkArtwork(0));
    EXPECT_EQ(skin.DarkSource(0), soft) << "a slot without its own shows its source";

    changes.clear();
    skin.PutArtwork({{1, pale}, {3, pale}}, {}, TToolbar::Dark);
    // Slot 1 is changed and slots 2 and 3 are new, so one goes and three come. The change is
    // reported although the icon of slot 1 stays the same.
    EXPECT_EQ(changes, (std::vector<TChange> {{1, 1, 3}}));
    ASSERT_EQ(skin.Count(), 4);
    EXPECT_EQ(list.Contents()[1], icons[1]) << "the icon is the light artwork's";
    EXPECT_EQ(skin.Source(1), soft);
    EXPECT_EQ(skin.DarkSource(1), pale);
    EXPECT_TRUE(skin.HasDarkArtwork(3)) << "past the end: an empty cell with dark artwork";
    // Slots 0 and 2 have no dark artwork and show their sources: the soft picture, and the empty
    // one of the cell that fills the gap.
    EXPECT_EQ(skin.ToolbarSources(TToolbar::Dark),
              (std::vector<TRgbaPicture> {soft, pale, TRgbaPicture(32, 32), pale}));
    EXPECT_EQ(skin.ToolbarSources(TToolbar::Light), skin.Sources());

    // New light artwork, another matte: the dark artwork stays.
    skin.PutArtwork({{1, SoftArtwork(32, {1, 2, 3, 255})}}, {});
    skin.Reflatten({kDarkToolbarFace, 100});
    EXPECT_EQ(skin.DarkSource(1), pale);

    const TSkin::TSlotStates before = skin.Slots();
    skin.DropDarkArtwork(1);
    EXPECT_FALSE(skin.HasDarkArtwork(1));
    EXPECT_EQ(skin.DarkSource(1), skin.Source(1));
    // Icon and source are the same as before, so a comparison that looked only at those would miss
    // the difference and leave nothing to undo.
    EXPECT_FALSE(SameSlots(before, skin.Slots()));
    skin.Restore(before);
    EXPECT_EQ(skin.DarkSource(1), pale) << "undone";

    // An edit on the dark toolbar starts from what the slot shows there, and leaves the icon.
    const TImageList::TContents iconsNow = list.Contents();
    // The slot shows its light artwork on the dark toolbar. If an edit without effect stored that
    // as dark artwork, later changes to the light artwork would no longer show through.
    skin.EditSource(
        0, [](TRgbaPicture&) {}, {}, TToolbar::Dark);
    EXPECT_FALSE(skin.HasDarkArtwork(0)) << "no change, no dark artwork";
    skin.EditSource(
        0, [](TRgbaPicture& art) { art.SetPixel(0, 0, OpaqueRgba(clWhite)); }, {}, TToolbar::Dark);
    EXPECT_EQ(skin.DarkSource(0).Pixel(0, 0), OpaqueRgba(clWhite));
    // A pixel the edit did not touch still has the light artwork's value, so the new dark picture
    // began as a copy of it and not as a clear one.
    EXPECT_EQ(skin.DarkSource(0).Pixel(16, 16), soft.Pixel(16, 16));
    EXPECT_EQ(skin.Source(0), soft);
    EXPECT_EQ(list.Contents(), iconsNow);

    // A road that knows nothing of sources makes a slot without dark artwork.
    list.ReplaceMasked(3, Icon(clBlue), clFuchsia);
    // Slot 3 had the pale picture until now, so the false here comes from the replacement.
    EXPECT_FALSE(skin.HasDarkArtwork(3));
}

}  // namespace
