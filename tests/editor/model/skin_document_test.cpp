#include "form_fixture.h"

#include "app_info.h"
#include "files.h"
#include "widgets/menu_bar.h"

#include <functional>

#include <gtest/gtest.h>

namespace {

class Undo : public FormTest { };

TEST_F(Undo, EveryChangingCommandIsOneStepBackAndForth)
{
    load(StripOf(5, 1));
    const auto loaded = contents();
    struct Step {
        const char* name;
        std::function<void()> run;
    };
    const Step steps[] = {
        {"replace a slot", [&] { importInto(form.tbOpen, clBlue); }},
        {"fill the first empty slot", [&] { importInto(form.tbMail, clWhite); }},
        {"clear", [&] { form.bnClear->click(); }},
        {"load", [&] { load(StripOf(18, 2), "other.bmp"); }},
        {"artwork",
         [&] {
             dialogs.chooseFiles({save(Filled(clWhite, 32, 32), "art.bmp")});
             form.Commands.ImportArtwork(0);
         }},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        const auto before = contents();
        const int index = stack().index();
        step.run();
        const auto after = contents();
        ASSERT_NE(after, before);
        EXPECT_EQ(stack().index(), index + 1);
        form.MenuBar->Undo->trigger();
        EXPECT_EQ(contents(), before);
        EXPECT_EQ(form.bnClear->isEnabled(), !before.empty()) << "controls follow the undone list";
        form.MenuBar->Redo->trigger();
        EXPECT_EQ(contents(), after);
    }
    while (stack().canUndo())
        stack().undo();
    EXPECT_TRUE(contents().empty()) << "back to the start";
    stack().redo();
    EXPECT_EQ(contents(), loaded);
    EXPECT_TRUE(form.tbMail->isEnabled());
    EXPECT_FALSE(form.tbAdd->isEnabled());
}

TEST_F(Undo, CommandsThatChangeNothingAreNoStep)
{
    load(StripOf(3, 1));
    const int index = stack().index();
    dialogs.choose(save(Filled(clWhite, 48, 48), "big.bmp"));
    dialogs.reply("No");
    form.tbNew->click();  // wrong size: a message, the offer to scale declined, no change
    dialogs.choose((dir / "missing.bmp").string());
    form.tbNew->click();  // cannot be read
    dialogs.choose(std::nullopt);
    form.bnLoad->click();  // cancelled
    dialogs.choose((dir / "out.bmp").string());
    form.bnSave->click();  // saving changes no slot
    EXPECT_EQ(stack().index(), index);
    EXPECT_EQ(dialogs.messages.size(), 2u);
}

TEST_F(Undo, LoadAndSaveAreCleanAndTheTitleSaysSo)
{
    EXPECT_FALSE(form.Commands.Document().Modified());
    EXPECT_EQ(form.windowTitle().toStdString(), kApplicationTitle);
    importInto(form.tbNew, clBlue);
    EXPECT_TRUE(form.Commands.Document().Modified());
    EXPECT_EQ(form.windowTitle().toStdString(), kApplicationTitle) << "no file yet";

    dialogs.choose((dir / "mine").string());
    form.bnSave->click();
    EXPECT_FALSE(form.Commands.Document().Modified());
    EXPECT_EQ(form.Commands.Document().FileName(), (dir / "mine.bmp").string());
    EXPECT_EQ(form.windowTitle(), QString("mine.bmp[*] \u2014 ") + kApplicationTitle);
    EXPECT_FALSE(form.isWindowModified());

    importInto(form.tbOpen, clWhite);
    EXPECT_TRUE(form.isWindowModified());
    stack().undo();
    EXPECT_FALSE(form.Commands.Document().Modified()) << "undone back to the saved state";
    stack().undo();
    EXPECT_TRUE(form.Commands.Document().Modified()) << "undone past the save";
    EXPECT_TRUE(form.isWindowModified());

    load(StripOf(2, 1), "theirs.bmp");
    EXPECT_FALSE(form.Commands.Document().Modified());
    EXPECT_EQ(form.windowTitle(), QString("theirs.bmp[*] \u2014 ") + kApplicationTitle);
}

// Undo of a Load gives back the skin and its file: a Save then writes it to its own file, never
// over the one loaded. Redo takes the loaded file up again.
TEST_F(Undo, UndoOfALoadGivesBackTheSkinsOwnFile)
{
    load(StripOf(3, 1), "mine.bmp");
    load(StripOf(5, 2), "theirs.bmp");
    const std::vector<std::uint8_t> theirs = ReadBytes(dir / "theirs.bmp");
    stack().undo();
    EXPECT_EQ(form.ImageList.Count(), 3);
    EXPECT_EQ(form.Commands.Document().FileName(), (dir / "mine.bmp").string());
    EXPECT_EQ(form.windowTitle(), QString("mine.bmp[*] \u2014 ") + kApplicationTitle);

    dialogs.choose(std::nullopt);
    form.bnSave->click();
    ASSERT_FALSE(dialogs.asked.empty());
    EXPECT_EQ(dialogs.asked.back().fileNameShown, (dir / "mine.bmp").string());
    EXPECT_EQ(ReadBytes(dir / "theirs.bmp"), theirs) << "nothing written over the loaded file";

    stack().redo();
    EXPECT_EQ(form.ImageList.Count(), 5);
    EXPECT_EQ(form.Commands.Document().FileName(), (dir / "theirs.bmp").string());
    EXPECT_FALSE(form.Commands.Document().Modified());
}

TEST_F(Undo, AFailedSaveLeavesTheSkinModified)
{
    importInto(form.tbNew, clBlue);
    dialogs.choose((dir / "no-such-folder" / "skin").string());
    form.bnSave->click();
    EXPECT_EQ(dialogs.messages.size(), 1u);
    EXPECT_TRUE(form.Commands.Document().Modified());
}

}  // namespace

namespace {

TEST(DocumentTitle, NamesTheSkinAndItsSourceFile)
{
    const QString app = "App";
    EXPECT_EQ(DocumentWindowTitle("", "", app), "App");
    EXPECT_EQ(DocumentWindowTitle("/a/skin.bmp", "", app), "skin.bmp[*] \u2014 App");
    EXPECT_EQ(DocumentWindowTitle("", "/a/skin.png", app), "skin.png[*] \u2014 App");
    EXPECT_EQ(DocumentWindowTitle("/a/skin.bmp", "/b/art.png", app), "skin.bmp (source art.png)[*] \u2014 App");
}

}  // namespace
