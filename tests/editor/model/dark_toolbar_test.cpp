// Light and dark in the window: View → Dark Toolbar shows the dark skin, and while it is on every
// change of a slot's artwork is its dark artwork; Save Dark Skin writes that skin, Save the light.

#include "form_fixture.h"

#include "artwork_icon.h"
#include "files.h"
#include "formats/skin_source_file.h"
#include "png_builder.h"
#include "skin_source.h"
#include "skin_strip.h"
#include "widgets/menu_bar.h"
#include "widgets/slot_menu.h"
#include "widgets/slot_view.h"

#include <QMenu>

#include <gtest/gtest.h>

namespace {

class DarkToolbar : public FormTest {
protected:
    const TSkin& skin() { return form.Commands.Skin(); }
    QAction* slotMenuItem(int slot)
    {
        QMenu* menu = CreateSlotMenu(form, form.Commands, slot);
        menu->deleteLater();
        return menu->findChild<QAction*>("useLightArtwork");
    }
    // The skin strip of these icons, as Save writes one.
    std::vector<std::uint8_t> stripBytes(const std::vector<TBitmap>& icons, const char* name)
    {
        TImageList list(32, 32);
        for (const TBitmap& icon : icons)
            list.AddMasked(icon, clFuchsia);
        TBitmap strip;
        ComposeStrip(&strip, &list, clFuchsia);
        strip.SaveToFile(dir / name);
        return ReadBytes(dir / name);
    }

    const TRgbaPicture dim = SoftArtwork(32, {40, 40, 44, 255});
    const TRgbaPicture pale = SoftArtwork(32, {230, 230, 235, 255});
};

TEST_F(DarkToolbar, ChangesWhileItIsOnAreTheDarkArtworkAndSaveDarkSkinWritesIt)
{
    WriteBytes(dir / "dim.png", RgbaPng(dim));
    WriteBytes(dir / "pale.png", RgbaPng(pale));
    form.Commands.ImportArtworkFiles(0, {(dir / "dim.png").string()});
    form.Commands.ImportArtworkFiles(1, {(dir / "dim.png").string()});
    const TImageList::TContents light = contents();

    form.MenuBar->DarkToolbar->trigger();
    ASSERT_EQ(form.Commands.Toolbar(), TToolbar::Dark);
    EXPECT_TRUE(form.MenuBar->DarkToolbar->isChecked());
    EXPECT_EQ(form.Commands.PreviewBackground().kind, TPreviewBackground::TKind::Dark);
    const TArtworkSettings dark {kDarkToolbarFace, kDefaultAlphaThreshold};
    TImageList shown(32, 32);
    shown.AddMasked(IconFromArtwork(dim, dark), clFuchsia);
    EXPECT_EQ(form.SlotButtons()[0]->icon().pixmap(32, 32).toImage().convertToFormat(QImage::Format_ARGB32),
              SlotImage(shown, 0))
        << "the toolbar shows the dark skin";
    EXPECT_FALSE(slotMenuItem(0)->isEnabled()) << "no dark artwork of its own yet";

    // Artwork, a BMP icon and a pixel edit each change the dark artwork of their slot only.
    form.Commands.ImportArtworkFiles(0, {(dir / "pale.png").string()});
    importInto(form.SlotButtons()[1], RGB(250, 250, 250));
    form.Commands.EditSlot(
        1,
        [](TRgbaPicture& art) {
            art.SetPixel(0, 0, TRgba {255, 255, 0, 255});
        },
        "Pencil");
    EXPECT_EQ(contents(), light) << "the light icons stay";
    EXPECT_EQ(skin().DarkSource(0), pale);
    TRgbaPicture white = SourceFromKeyPicture(Filled(RGB(250, 250, 250), 32, 32));
    white.SetPixel(0, 0, {255, 255, 0, 255});
    EXPECT_EQ(skin().DarkSource(1), white);
    EXPECT_EQ(skin().Source(1), dim);
    EXPECT_TRUE(slotMenuItem(0)->isEnabled());

    dialogs.choose((dir / "dark").string());
    form.MenuBar->SaveDarkSkin->trigger();
    EXPECT_EQ(ReadBytes(dir / "dark.bmp"),
              stripBytes({IconFromArtwork(pale, dark), IconFromArtwork(white, dark)}, "expected-dark.bmp"));
    dialogs.choose((dir / "light").string());
    form.bnSave->click();
    EXPECT_EQ(ReadBytes(dir / "light.bmp"),
              stripBytes({IconFromArtwork(dim, {}), IconFromArtwork(dim, {})}, "expected-light.bmp"))
        << "Save keeps writing the light skin";

    // A mend on the dark toolbar is of the dark artwork; the light icons stay.
    TRgbaPicture keyed = pale;
    keyed.SetPixel(16, 16, TRgba {250, 5, 250, 255});
    form.Commands.EditSlot(
        0, [&](TRgbaPicture& art) { art = keyed; }, "Pencil");
    form.Commands.SnapNearKeySlot(0);
    EXPECT_EQ(skin().DarkSource(0).Pixel(16, 16).alpha, 0) << "the near-key pixel snapped";
    EXPECT_EQ(contents(), light);
    stack().undo();
    stack().undo();
    EXPECT_EQ(skin().DarkSource(0), pale);

    // Use Light Artwork, and Undo.
    form.Commands.UseLightArtwork(0);
    EXPECT_FALSE(skin().HasDarkArtwork(0));
    EXPECT_FALSE(slotMenuItem(0)->isEnabled());
    stack().undo();
    EXPECT_EQ(skin().DarkSource(0), pale);

    // Off again: the light toolbar, and its artwork the changes' again.
    form.MenuBar->DarkToolbar->trigger();
    EXPECT_EQ(form.Commands.Toolbar(), TToolbar::Light);
    EXPECT_FALSE(slotMenuItem(0)->isEnabled()) << "only the dark toolbar shows the dark artwork";
    form.Commands.ImportArtworkFiles(0, {(dir / "pale.png").string()});
    EXPECT_EQ(skin().Source(0), pale);
    EXPECT_EQ(skin().DarkSource(0), pale);
    EXPECT_EQ(skin().DarkSource(1), white);
}

// The BMP skin holds only the light icons: dark artwork that no skin source keeps is asked about.
TEST_F(DarkToolbar, CloseAsksForTheSourceWhileDarkArtworkIsUnsaved)
{
    struct Case {
        const char* answer;
        bool closes;
    };
    const Case cases[] = {{"Cancel", false}, {"Discard", true}, {"Save Source", true}};
    form.show();
    form.MenuBar->DarkToolbar->trigger();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        form.show();
        // A skin of hard pixels, so that no soft edge is at stake; a pencil line on the dark New.
        load(StripOf(3, 1));
        form.Commands.EditSlot(
            0,
            [](TRgbaPicture& artwork) {
                for (int at = 0; at < 32; ++at)
                    artwork.SetPixel(at, at, {0, 0, 0, 255});
            },
            "Pencil");
        ASSERT_TRUE(skin().HasDarkArtwork(0));
        dialogs.choose((dir / "skin.bmp").string());
        form.bnSave->click();
        ASSERT_FALSE(form.Commands.Document().Modified());
        dialogs.questions.clear();
        dialogs.reply(c.answer);
        if (std::string(c.answer) == "Save Source")
            dialogs.choose((dir / "dark.png").string());
        form.MenuBar->Close->trigger();
        ASSERT_EQ(dialogs.questions.size(), 1u);
        EXPECT_EQ(dialogs.questions[0].text, "Save the changes to the skin source before closing?");
        EXPECT_EQ(dialogs.questions[0].buttons, (std::vector<std::string> {"Save Source", "Discard", "Cancel"}));
        EXPECT_EQ(form.isVisible(), !c.closes);
    }
    EXPECT_EQ(ReadSkinSource(dir / "dark.png").darkSources.at(0), skin().DarkSource(0));

    // With the dark artwork given up for the light, the saved BMP holds everything.
    form.show();
    load(StripOf(3, 1));
    form.Commands.EditSlot(
        0,
        [](TRgbaPicture& artwork) {
            artwork.SetPixel(3, 3, {0, 0, 0, 255});
        },
        "Pencil");
    form.Commands.UseLightArtwork(0);
    dialogs.choose((dir / "skin.bmp").string());
    form.bnSave->click();
    dialogs.questions.clear();
    form.MenuBar->Close->trigger();
    EXPECT_TRUE(dialogs.questions.empty());
    EXPECT_FALSE(form.isVisible());
}

TEST_F(DarkToolbar, ASourceWithDarkArtworkGoesThroughTheWindowByteForByte)
{
    const std::vector<TRgbaPicture> light = {dim, SoftArtwork(32, {200, 0, 40, 255}), dim};
    const TDarkSources darkArtwork = {pale, std::nullopt, SoftArtwork(32, {250, 250, 100, 255})};
    const std::vector<std::uint8_t> file = EncodeSkinSource(light, {RGB(1, 2, 3), 99}, darkArtwork);
    WriteBytes(dir / "in.png", file);
    form.Commands.OpenSourceFile((dir / "in.png").string());
    EXPECT_EQ(skin().DarkSources(), darkArtwork);
    EXPECT_FALSE(form.Commands.Document().SourceModified());
    dialogs.choose((dir / "out.png").string());
    form.MenuBar->SaveSourceAs->trigger();
    EXPECT_EQ(ReadBytes(dir / "out.png"), file);
}

}  // namespace
