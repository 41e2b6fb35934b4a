#include "model/skin_commands.h"

#include "matte.h"
#include "skin_source.h"
#include "skin_strip.h"

#include "files.h"
#include "pictures.h"
#include "png_builder.h"
#include "scripted_dialogs.h"
#include "temp_dir.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

using TChange = TSkin::TChange;

// The commands over a slot list of their own, without the window.
class SkinCommands : public ::testing::Test {
protected:
    SkinCommands()
    {
        QObject::connect(&commands, &TSkinCommands::skinChanged,
                         [this](const TChange& change) { changes.push_back(change); });
    }

    std::string art(const std::string& name, TRgba colour)
    {
        WriteBytes(dir / name, RgbaPng(SoftArtwork(32, colour)));
        return (dir / name).string();
    }
    void importInto(int slot, TRgba colour) { commands.ImportArtworkFiles(slot, {art("art.png", colour)}); }
    QUndoStack& stack() { return commands.Document().Stack(); }

    TempDir dir;
    ScriptedDialogs dialogs;
    TImageList list {kIconSize, kIconSize};
    TSkinCommands commands {list, dialogs};
    std::vector<TChange> changes;
};

TEST_F(SkinCommands, AnUndoStepSharesEverySlotItDidNotChange)
{
    std::vector<std::string> files;
    for (int slot = 0; slot < kSlotCount; ++slot)
        files.push_back(art("art" + std::to_string(10 + slot) + ".png", {std::uint8_t(slot * 10), 100, 200, 255}));
    commands.ImportArtworkFiles(0, files);
    ASSERT_EQ(commands.Skin().Count(), kSlotCount);
    const TSkin::TSlotStates before = commands.Skin().Slots();

    importInto(5, {200, 10, 10, 255});
    const TSkin::TSlotStates after = commands.Skin().Slots();
    for (int slot = 0; slot < kSlotCount; ++slot) {
        if (slot != 5) {
            EXPECT_EQ(after[std::size_t(slot)], before[std::size_t(slot)]) << "slot " << slot << " is not copied";
        }
    }
    EXPECT_NE(after[5], before[5]);

    stack().undo();
    EXPECT_EQ(commands.Skin().Slots(), before) << "the very slots come back";
    stack().redo();
    EXPECT_EQ(commands.Skin().Slots(), after);
}

TEST_F(SkinCommands, EveryChangeByAnyRoadIsOneSignalNamingItsSlots)
{
    importInto(0, {1, 2, 3, 255});
    importInto(1, {1, 2, 3, 255});
    EXPECT_EQ(changes, (std::vector<TChange> {{0, 0, 1}, {1, 0, 1}}));
    changes.clear();

    importInto(0, {9, 9, 9, 255});
    stack().undo();
    stack().redo();
    // The list changed by a road of its own, as the form's Clear does.
    list.Clear();
    stack().undo();
    EXPECT_EQ(changes, (std::vector<TChange> {{0, 1, 1}, {0, 1, 1}, {0, 1, 1}, {0, 2, 0}, {0, 0, 2}}));
    EXPECT_EQ(commands.Skin().Source(1), SoftArtwork(32, {1, 2, 3, 255})) << "undo gives the artwork back";
}

// Soft artwork exported onto the key colour, as old skins were: its edges blended with magenta.
TBitmap ExportedOntoKey(const TRgbaPicture& artwork)
{
    return FlattenToKey(artwork, clFuchsia, 1);
}

// The most any channel of a pixel that both show differs, and how many pixels one shows and the
// other does not.
std::pair<int, int> Difference(const TBitmap& a, const TBitmap& b)
{
    int most = 0, shownByOne = 0;
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x) {
            const TColor p = a.Pixel(x, y), q = b.Pixel(x, y);
            if ((p == clFuchsia) != (q == clFuchsia)) {
                ++shownByOne;
                continue;
            }
            most = std::max({most, std::abs(GetRValue(p) - GetRValue(q)), std::abs(GetGValue(p) - GetGValue(q)),
                             std::abs(GetBValue(p) - GetBValue(q))});
        }
    return {most, shownByOne};
}

TEST_F(SkinCommands, AMendIsMadeOnTheSourceSoThatAnyToolbarGetsItsProperIcon)
{
    const TRgbaPicture artwork = SoftArtwork(32, {30, 0, 200, 255});
    list.AddMasked(ExportedOntoKey(artwork), clFuchsia);
    const TBitmap onKey = ExportedOntoKey(SoftArtwork(32, {200, 40, 20, 255}));
    list.AddMasked(onKey, clFuchsia);
    const TSkin::TSlotStates before = commands.Skin().Slots();

    commands.FlattenForDarkToolbar();
    const TSkin::TSlotStates dark = commands.Skin().Slots();
    commands.DefringeSlot(0);
    EXPECT_EQ(commands.Skin().Slots()[1], dark[1]) << "the other slot is the same, shared";
    EXPECT_EQ(commands.Skin().Source(1), before[1]->source) << "and its source byte for byte";
    EXPECT_GT(PartlyTransparentPixels(commands.Skin().Source(0)), 0) << "the rim is soft again";

    // Mended while dark, flattened for the light toolbar: what a proper export for it gives, within
    // the levels a pixel nearly opaque keeps when it lies as near its artwork's colour as shading.
    commands.FlattenForLightToolbar();
    const auto [most, shownByOne] =
        Difference(RenderSlotIcon(list, 0), IconFromArtwork(artwork, TArtworkSettings {clBtnFace, 128}));
    EXPECT_LE(most, 8);
    EXPECT_LE(shownByOne, 1);
}

// The preview follows the toolbar the skin is flattened for.
TEST_F(SkinCommands, FlatteningShowsTheSkinOnTheFaceItIsFor)
{
    list.AddMasked(Filled(clWhite, 32, 32), clFuchsia);
    commands.FlattenForDarkToolbar();
    EXPECT_EQ(commands.PreviewBackground().kind, TPreviewBackground::TKind::Dark);
    commands.FlattenForLightToolbar();
    EXPECT_EQ(commands.PreviewBackground().kind, TPreviewBackground::TKind::Light);
    dialogs.colors.push_back(RGB(1, 2, 3));
    commands.FlattenOverColour();
    EXPECT_EQ(commands.PreviewBackground().kind, TPreviewBackground::TKind::Color);
    EXPECT_EQ(commands.PreviewBackground().color, RGB(1, 2, 3));
}

// Undo of a flatten takes back the preview it set with the matte, and Redo shows it again; a
// preview the user chose since is left as it is.
TEST_F(SkinCommands, UndoingAFlattenGivesBackThePreviewItSet)
{
    using TKind = TPreviewBackground::TKind;
    list.AddMasked(Filled(clWhite, 32, 32), clFuchsia);
    commands.FlattenForDarkToolbar();
    dialogs.colors.push_back(clFuchsia);
    commands.FlattenOverColour();
    ASSERT_EQ(commands.PreviewBackground().kind, TKind::Color);
    QSignalSpy shown(&commands, &TSkinCommands::previewBackgroundChanged);

    stack().undo();
    EXPECT_EQ(commands.Artwork().Settings.matte, kDarkToolbarFace);
    EXPECT_EQ(commands.PreviewBackground().kind, TKind::Dark);
    EXPECT_EQ(shown.count(), 1) << "the toolbar, the inspector and the menu follow";
    stack().undo();
    EXPECT_EQ(commands.Artwork().Settings.matte, clBtnFace);
    EXPECT_EQ(commands.PreviewBackground().kind, TKind::Light);
    stack().redo();
    stack().redo();
    EXPECT_EQ(commands.Artwork().Settings.matte, clFuchsia);
    EXPECT_EQ(commands.PreviewBackground().kind, TKind::Color);
    EXPECT_EQ(commands.PreviewBackground().color, clFuchsia);

    commands.SetPreviewBackground(TPreviewBackground::Checker());
    stack().undo();
    EXPECT_EQ(commands.Artwork().Settings.matte, kDarkToolbarFace);
    EXPECT_EQ(commands.PreviewBackground().kind, TKind::Checker);
    stack().redo();
    EXPECT_EQ(commands.PreviewBackground().kind, TKind::Checker);
}

TEST_F(SkinCommands, RecoveringAllSlotsAsksBeforeChangingArtworkThatHasSoftEdges)
{
    const TRgbaPicture soft = SoftArtwork(32, {30, 0, 200, 255});
    // Slot 0 is an old export onto the key colour; slot 1 soft artwork with a dot of nearly the key.
    list.AddMasked(ExportedOntoKey(soft), clFuchsia);
    TRgbaPicture dotted = SoftArtwork(32, {30, 0, 200, 255});
    for (int x = 14; x < 18; ++x)
        dotted.SetPixel(x, 16, {252, 2, 252, 255});
    WriteBytes(dir / "dotted.png", RgbaPng(dotted));
    commands.ImportArtworkFiles(1, {(dir / "dotted.png").string()});
    ASSERT_EQ(commands.Skin().Count(), 2);
    const TSkin::TSlotStates before = commands.Skin().Slots();

    dialogs.reply("Cancel");
    commands.RecoverTransparencyAllSlots();
    EXPECT_EQ(commands.Skin().Slots(), before) << "Cancel changes nothing";
    ASSERT_EQ(dialogs.questions.size(), 1u);
    EXPECT_EQ(dialogs.questions[0].text, "Open already has soft edges of its own. Recover it as well?");

    dialogs.reply("Skip Them");
    commands.RecoverTransparencyAllSlots();
    EXPECT_NE(commands.Skin().Slots()[0], before[0]);
    EXPECT_EQ(commands.Skin().Slots()[1], before[1]) << "skipped";
    EXPECT_EQ(RecoverAllQuestion({1, 5, 17}),
              "Open, E-Mail and Exit already have soft edges of their own. Recover them as well?");
}

}  // namespace
