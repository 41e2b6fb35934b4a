// The skin source in the window: each slot keeps its artwork with its alpha, every icon is the
// artwork rule applied to it with the current settings, and the source file keeps it exactly.

#include "form_fixture.h"

#include "app_info.h"
#include "artwork_icon.h"
#include "bmp_builder.h"
#include "files.h"
#include "formats/skin_source_file.h"
#include "model/close_guard.h"
#include "png_builder.h"
#include "skin_source.h"
#include "widgets/menu_bar.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

namespace {

class SkinSource : public FormTest {
protected:
    // Two pieces of soft artwork imported into the first slots: one of the icon's size, one scaled.
    void importSoftArtwork()
    {
        for (int index = 0; index < 2; ++index)
            WriteBytes(dir / ("0" + std::to_string(index) + "-art.png"), RgbaPng(artwork[index]));
        form.Commands.ImportArtworkFiles(0, {(dir / "00-art.png").string(), (dir / "01-art.png").string()});
        ASSERT_EQ(form.ImageList.Count(), 2);
    }
    // What each slot must show: the artwork rule on the original artwork.
    std::vector<TImageList::TIcon> expectedIcons(const TArtworkSettings& settings) const
    {
        TImageList icons(32, 32);
        for (const TRgbaPicture& picture : artwork)
            icons.ReplaceMasked(icons.Count(), IconFromArtwork(picture, settings), clFuchsia);
        return icons.Contents();
    }
    std::vector<TRgbaPicture> sources() const { return form.Commands.Skin().Sources(); }
    static std::vector<TImageList::TIcon> expectedIconsOf(const std::vector<TRgbaPicture>& pictures,
                                                          const TArtworkSettings& with)
    {
        TImageList icons(32, 32);
        for (const TRgbaPicture& picture : pictures)
            icons.ReplaceMasked(icons.Count(), IconFromArtwork(picture, with), clFuchsia);
        return icons.Contents();
    }
    const TArtworkSettings& settings() { return form.Commands.Artwork().Settings; }

    const TRgbaPicture artwork[2] = {SoftArtwork(32, {220, 0, 40, 255}), SoftArtwork(48, {20, 0, 200, 255})};
};

TEST_F(SkinSource, OneStepFlattensEverySlotForAnotherToolbar)
{
    importSoftArtwork();
    EXPECT_EQ(sources()[0], artwork[0]);
    EXPECT_EQ(sources()[1], ArtworkAtIconSize(artwork[1]));
    EXPECT_EQ(contents(), expectedIcons({}));

    struct Case {
        const char* name;
        std::function<void()> flatten;
        TColor matte;
    };
    const Case cases[] = {
        {"dark", [&] { form.MenuBar->FlattenDark->trigger(); }, kDarkToolbarFace},
        {"another colour",
         [&] {
             dialogs.colors.push_back(RGB(0, 90, 160));
             form.MenuBar->FlattenOther->trigger();
         },
         RGB(0, 90, 160)},
        {"light", [&] { form.MenuBar->FlattenLight->trigger(); }, clBtnFace},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto before = contents();
        const TArtworkSettings settingsBefore = settings();
        const int index = stack().index();
        c.flatten();
        EXPECT_EQ(settings().matte, c.matte);
        EXPECT_EQ(contents(), expectedIcons({c.matte, kDefaultAlphaThreshold}));
        EXPECT_EQ(stack().index(), index + 1) << "one step";
        stack().undo();
        EXPECT_EQ(contents(), before);
        EXPECT_EQ(settings(), settingsBefore) << "undo gives the settings back with the icons";
        stack().redo();
        EXPECT_EQ(contents(), expectedIcons({c.matte, kDefaultAlphaThreshold}));
    }
    EXPECT_EQ(sources()[0], artwork[0]) << "no flatten touches the artwork";

    // A cancelled colour changes nothing and is no step.
    const int index = stack().index();
    form.MenuBar->FlattenOther->trigger();
    EXPECT_EQ(stack().index(), index);

    // New artwork settings flatten every slot too, as one step.
    dialogs.settle(TArtworkSettings {kDarkToolbarFace, 200});
    form.MenuBar->ArtworkSettings->trigger();
    EXPECT_EQ(contents(), expectedIcons({kDarkToolbarFace, 200}));
    EXPECT_EQ(stack().index(), index + 1);
}

TEST_F(SkinSource, SaveAndOpenSourceKeepTheAlphaExactly)
{
    importSoftArtwork();
    form.MenuBar->FlattenDark->trigger();
    const auto dark = contents();
    const std::vector<TRgbaPicture> kept = sources();

    dialogs.choose((dir / "mine").string());
    form.MenuBar->SaveSource->trigger();
    const TSkinSourceFile file = ReadSkinSource(dir / "mine.png");
    EXPECT_EQ(file.sources, kept);
    EXPECT_EQ(file.kept.matte, kDarkToolbarFace);
    EXPECT_EQ(dialogs.asked.back().title, "Save Skin Source");

    form.bnClear->click();
    form.MenuBar->FlattenLight->trigger();  // disabled on an empty skin: no step
    dialogs.settle(TArtworkSettings {clBtnFace, 50});
    form.MenuBar->ArtworkSettings->trigger();
    dialogs.choose((dir / "mine.png").string());
    form.MenuBar->OpenSource->trigger();
    EXPECT_EQ(sources(), kept);
    EXPECT_EQ(settings(), (TArtworkSettings {kDarkToolbarFace, kDefaultAlphaThreshold})) << "the file's settings";
    EXPECT_EQ(contents(), dark);
    EXPECT_TRUE(dialogs.messages.empty());

    // Once opened or saved, Save Source As offers the source under its own name.
    dialogs.choose(std::nullopt);
    form.MenuBar->SaveSourceAs->trigger();
    EXPECT_EQ(dialogs.asked.back().fileNameShown, (dir / "mine.png").string());

    stack().undo();
    EXPECT_TRUE(contents().empty()) << "opening a source is one step";
}

// An opened source is the document's own file: Save Source writes it without a question, the
// title names it, and Close asks about the BMP skin only once there is one.
TEST_F(SkinSource, AnOpenedSourceIsSavedAsItsOwnFile)
{
    importSoftArtwork();
    dialogs.choose((dir / "mine").string());
    form.MenuBar->SaveSource->trigger();
    form.bnClear->click();
    dialogs.choose((dir / "mine.png").string());
    form.MenuBar->OpenSource->trigger();
    EXPECT_EQ(form.windowTitle(), QString("mine.png[*] \u2014 ") + kApplicationTitle);
    EXPECT_FALSE(form.isWindowModified());

    form.MenuBar->FlattenDark->trigger();
    dialogs.colors.push_back(RGB(1, 2, 3));
    form.MenuBar->FlattenOther->trigger();
    EXPECT_FALSE(form.isWindowModified()) << "a new matte keeps the artwork";
    WriteBytes(dir / "other.png", RgbaPng(SoftArtwork(32, {1, 2, 3, 255})));
    form.Commands.ImportArtworkFiles(0, {(dir / "other.png").string()});
    EXPECT_TRUE(form.isWindowModified());
    const std::size_t asked = dialogs.asked.size();
    form.MenuBar->SaveSource->trigger();
    EXPECT_EQ(dialogs.asked.size(), asked) << "no dialog";
    EXPECT_EQ(ReadSkinSource(dir / "mine.png").sources, sources()) << "the opened file, written";
    EXPECT_FALSE(form.isWindowModified());
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 4)
        << "the artwork and mine.png, no second source";

    // Closing asks nothing: the source is saved, and no BMP skin was ever kept.
    EXPECT_TRUE(form.close());
    EXPECT_TRUE(dialogs.questions.empty()) << dialogs.questions.front().text;
}

TEST_F(SkinSource, ALoadedSkinLeavesTheSourceFileBehind)
{
    importSoftArtwork();
    dialogs.choose((dir / "mine.png").string());
    form.MenuBar->SaveSource->trigger();
    const std::vector<TRgbaPicture> soft = ReadSkinSource(dir / "mine.png").sources;
    load(StripOf(18, 9), "other.bmp");
    EXPECT_EQ(form.windowTitle(), QString("other.bmp[*] \u2014 ") + kApplicationTitle);

    // Save Source asks where, offering the loaded skin's name; cancelled, mine.png keeps its alpha.
    const std::size_t asked = dialogs.asked.size();
    dialogs.choose(std::nullopt);
    form.MenuBar->SaveSource->trigger();
    ASSERT_EQ(dialogs.asked.size(), asked + 1);
    EXPECT_EQ(std::filesystem::path(dialogs.asked.back().fileNameShown).filename(), "other.png");
    EXPECT_EQ(ReadSkinSource(dir / "mine.png").sources, soft);
}

TEST_F(SkinSource, AnOpenedSourceLeavesTheLoadedSkinBehind)
{
    importSoftArtwork();
    dialogs.choose((dir / "mine.png").string());
    form.MenuBar->SaveSource->trigger();
    load(StripOf(18, 9), "other.bmp");
    dialogs.choose((dir / "mine.png").string());
    form.MenuBar->OpenSource->trigger();
    EXPECT_EQ(form.windowTitle(), QString("mine.png[*] \u2014 ") + kApplicationTitle);
    EXPECT_EQ(form.Commands.Document().FileName(), "");

    // Undo gives back the loaded skin with its own file, Redo the source alone.
    stack().undo();
    EXPECT_EQ(form.windowTitle(), QString("other.bmp[*] \u2014 ") + kApplicationTitle);
    stack().redo();
    EXPECT_EQ(form.windowTitle(), QString("mine.png[*] \u2014 ") + kApplicationTitle);
    EXPECT_FALSE(form.isWindowModified());
}

TEST_F(SkinSource, AFileThatIsNoSourceLeavesTheSkinAsItWas)
{
    importSoftArtwork();
    const auto before = contents();
    WriteBytes(dir / "wide.png", RgbaPng(TRgbaPicture(40, 32)));
    dialogs.choose((dir / "wide.png").string());
    form.MenuBar->OpenSource->trigger();
    EXPECT_EQ(contents(), before);
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].text,
              "The skin source is 40 \xC3\x97 32; a skin source is 32 pixels high (64 with dark artwork) and 32 "
              "pixels wide for each of 1 to 18 slots.");
}

TEST_F(SkinSource, ALoadedSkinFlattensToItselfOverAnyMatte)
{
    TBitmap strip = StripOf(18, 9);
    for (int cell = 0; cell < 18; ++cell)
        strip.SetPixel(32 * cell + cell, 3, clFuchsia);
    load(strip);
    const auto loaded = contents();
    EXPECT_EQ(PartlyTransparentPixels(sources()[5]), 0);
    EXPECT_EQ(sources()[5].Pixel(5, 3).alpha, 0);
    form.MenuBar->FlattenDark->trigger();
    EXPECT_EQ(contents(), loaded);
    dialogs.colors.push_back(RGB(1, 2, 3));
    form.MenuBar->FlattenOther->trigger();
    EXPECT_EQ(contents(), loaded);

    // A slot replaced by a BMP icon is its pixels alone, as a loaded one.
    importInto(form.tbOpen, RGB(9, 9, 9));
    EXPECT_EQ(sources()[1], SourceFromKeyPicture(Filled(RGB(9, 9, 9), 32, 32)));
}

// A BMP skin whose pixels carry alpha loads as Load reads it, opaque where clear, and then offers
// its artwork: Yes makes each cell its slot's artwork, so that it is clear where the file is.
TEST_F(SkinSource, ALoadedSkinWithAlphaOffersItsArtwork)
{
    const TRgbaPicture art[2] = {SoftArtwork(32, {30, 90, 200, 255}), SoftArtwork(32, {200, 40, 20, 255})};
    std::vector<std::uint32_t> words;
    for (int y = 0; y < 32; ++y)
        for (const TRgbaPicture& cell : art)
            for (int x = 0; x < 32; ++x) {
                const TRgba pixel = cell.Pixel(x, y);
                words.push_back(std::uint32_t(pixel.alpha) << 24 | std::uint32_t(pixel.red) << 16 |
                                std::uint32_t(pixel.green) << 8 | pixel.blue);
            }
    WriteBytes(dir / "alpha.bmp", BmpBuilder {}.size(64, 32).bitsPerPixel(32).pixels(words).build());
    ASSERT_EQ(art[0].Pixel(0, 0).alpha, 0);
    for (const char* answer : {"No", "Yes"}) {
        SCOPED_TRACE(answer);
        dialogs.choose((dir / "alpha.bmp").string());
        dialogs.reply(answer);
        form.bnLoad->click();
        ASSERT_EQ(dialogs.questions.size(), 1u);
        EXPECT_EQ(dialogs.questions[0].text,
                  "The skin has transparency, which Load lost. Load it as artwork to keep its soft edges?");
        dialogs.questions.clear();
        ASSERT_EQ(form.ImageList.Count(), 2);
        if (std::string(answer) == "No") {
            EXPECT_NE(form.ImageList.Pixel(0, 0, 0), clFuchsia) << "opaque, as Load reads it";
            continue;
        }
        EXPECT_EQ(sources()[0], art[0]);
        EXPECT_EQ(sources()[1], art[1]);
        EXPECT_EQ(contents(), expectedIconsOf({art[0], art[1]}, settings()));
        EXPECT_EQ(form.windowTitle(), QString("alpha.bmp[*] \u2014 ") + kApplicationTitle);
    }
    // A skin whose pixels are all opaque is not asked about.
    load(StripOf(3, 1));
    EXPECT_TRUE(dialogs.questions.empty());
}

TEST_F(SkinSource, RecoverTransparencyGivesAnOldSkinItsSoftEdgesBack)
{
    // A skin exported onto the key colour: a square ringed with its colour half blended with it.
    TBitmap strip = Filled(clFuchsia, 64, 32);
    for (int cell = 0; cell < 2; ++cell) {
        strip.SetBrushColor(RGB(128, 0, 228));
        strip.FillRect({32 * cell + 7, 7, 32 * cell + 25, 25});
        strip.SetBrushColor(RGB(0, 0, 200));
        strip.FillRect({32 * cell + 8, 8, 32 * cell + 24, 24});
    }
    load(strip);
    const auto loaded = contents();
    EXPECT_EQ(PartlyTransparentPixels(sources()[0]), 0);
    form.MenuBar->RecoverTransparency->trigger();
    ASSERT_EQ(sources().size(), 2u);
    EXPECT_EQ(PartlyTransparentPixels(sources()[0]), 18 * 4 - 4);
    EXPECT_NEAR(sources()[0].Pixel(7, 16).alpha, 128, 2);
    EXPECT_EQ(contents(), expectedIconsOf(sources(), settings()))
        << "the icons are the artwork rule on what was recovered";
    // Now one step makes it a skin for the dark toolbar, its rim blended with that face.
    form.MenuBar->FlattenDark->trigger();
    const TColor rim = form.ImageList.Pixel(0, 7, 16);
    EXPECT_LE(GetRValue(rim), 40);
    EXPECT_LE(GetGValue(rim), 40);
    stack().undo();
    stack().undo();
    EXPECT_EQ(contents(), loaded) << "each is one step";
}

class SourceCloseQuestion : public SkinSource {
protected:
    void SetUp() override { form.show(); }
    // Artwork imported and the skin saved as BMP: only the source is at stake.
    void savedSkinWithSoftArtwork()
    {
        importSoftArtwork();
        dialogs.choose((dir / "skin.bmp").string());
        form.bnSave->click();
        ASSERT_FALSE(form.Commands.Document().Modified());
        dialogs.questions.clear();
    }
};

TEST_F(SourceCloseQuestion, EachAnswer)
{
    struct Case {
        const char* answer;
        std::optional<std::string> saveAs;
        bool closes;
    };
    const Case cases[] = {
        {"Cancel", std::nullopt, false},
        {"Save Source", std::nullopt, false},  // the dialog cancelled
        {"Save Source", "no-such-folder/source.png", false},
        {"Discard", std::nullopt, true},
        {"Save Source", "source.png", true},
    };
    savedSkinWithSoftArtwork();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.answer) + " " + c.saveAs.value_or("-"));
        form.show();
        dialogs.questions.clear();
        dialogs.messages.clear();
        dialogs.reply(c.answer);
        if (std::string(c.answer) == "Save Source")
            dialogs.choose(c.saveAs ? std::optional<std::string>((dir / *c.saveAs).string()) : std::nullopt);
        form.close();
        ASSERT_EQ(dialogs.questions.size(), 1u);
        EXPECT_EQ(dialogs.questions[0].text, kSourceQuestion);
        EXPECT_EQ(dialogs.questions[0].buttons, (std::vector<std::string> {"Save Source", "Discard", "Cancel"}));
        EXPECT_EQ(form.isVisible(), !c.closes);
    }
    EXPECT_EQ(ReadSkinSource(dir / "source.png").sources, sources());
    // Saved: closing asks nothing more.
    form.show();
    dialogs.questions.clear();
    form.close();
    EXPECT_TRUE(dialogs.questions.empty());
    EXPECT_FALSE(form.isVisible());
}

TEST_F(SourceCloseQuestion, AsksOnlyWhenSoftEdgesWouldBeLost)
{
    // A loaded BMP skin has no soft edges to lose.
    load(StripOf(3, 1));
    form.close();
    EXPECT_TRUE(dialogs.questions.empty());
    EXPECT_FALSE(form.isVisible());

    // Discarding the unsaved skin discards its artwork too: one question.
    form.show();
    form.bnClear->click();
    importSoftArtwork();
    dialogs.questions.clear();
    dialogs.reply("Discard");
    form.close();
    EXPECT_EQ(dialogs.questions.size(), 1u);
    EXPECT_FALSE(form.isVisible());

    // Saving the skin as BMP goes on to the source.
    form.show();
    dialogs.questions.clear();
    dialogs.reply("Save");
    dialogs.choose((dir / "skin.bmp").string());
    dialogs.reply("Cancel");
    form.close();
    ASSERT_EQ(dialogs.questions.size(), 2u);
    EXPECT_EQ(dialogs.questions[1].text, kSourceQuestion);
    EXPECT_TRUE(form.isVisible());
    EXPECT_FALSE(form.Commands.Document().Modified()) << "the skin itself was saved";
}

TEST_F(SourceCloseQuestion, CtrlQGoesOnToTheSourceOnceTheSkinIsSaved)
{
    importSoftArtwork();
    dialogs.reply("Save");
    dialogs.choose((dir / "skin.bmp").string());
    dialogs.reply("Discard");
    form.MenuBar->Close->trigger();
    ASSERT_EQ(dialogs.questions.size(), 2u);
    EXPECT_EQ(dialogs.questions[0].text, "Save the changes to the skin before closing?");
    EXPECT_EQ(dialogs.questions[1].text, kSourceQuestion);
    EXPECT_FALSE(form.isVisible());
    EXPECT_TRUE(std::filesystem::exists(dir / "skin.bmp"));
}

}  // namespace
