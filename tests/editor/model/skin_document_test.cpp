/*
 * Drives the skin editor's form through its buttons, menu actions and commands, then checks the
 * undo stack, the skin's slots, the document's file names, its modified state and the window
 * title. Answers to dialogs are queued before the action that asks for them, so each choose or
 * reply has to stand ahead of its click. Files are written below the fixture's dir and read back
 * where a test has to know which file a save touched. The title test at the end calls
 * DocumentWindowTitle directly, without a form.
 */
#include "form_fixture.h"

#include "app_info.h"
#include "files.h"
#include "formats/recovery_file.h"
#include "formats/skin_source_file.h"
#include "png_builder.h"
#include "widgets/menu_bar.h"

#include <filesystem>
#include <functional>

#include <gtest/gtest.h>

namespace {

class Undo : public FormTest { };

TEST_F(Undo, EveryChangingCommandIsOneStepBackAndForth)
{
    // Five filled slots make tbMail the first empty one, which the second step below fills.
    load(StripOf(5, 1));
    const auto loaded = contents();
    struct Step {
        const char* name;
        std::function<void()> run;
    };
    // The order matters, as the loop leaves each step redone and the next starts from its result:
    // 5 slots, 6 once tbMail is filled, none after clear, 18 after the load, and then artwork into
    // slot 0 of a full skin.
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
        // Stops here if the step did nothing: the undo below would then take back the step before
        // it and the later checks would mislead.
        ASSERT_NE(after, before);
        EXPECT_EQ(stack().index(), index + 1);
        form.MenuBar->Undo->trigger();
        EXPECT_EQ(contents(), before);
        // Only the load step starts from an empty skin, right after clear, so it alone expects
        // bnClear to be disabled here.
        EXPECT_EQ(form.bnClear->isEnabled(), !before.empty()) << "controls follow the undone list";
        form.MenuBar->Redo->trigger();
        EXPECT_EQ(contents(), after);
    }
    // The first load is a step as well, so the bottom of the stack is the empty skin and a single
    // redo brings the five slots back.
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
    // One message for the wrong size and one for the missing file; the cancelled load and the save
    // add none.
    EXPECT_EQ(dialogs.messages.size(), 2u);
}

TEST_F(Undo, LoadAndSaveAreCleanAndTheTitleSaysSo)
{
    EXPECT_FALSE(form.Commands.Document().Modified());
    EXPECT_EQ(form.windowTitle().toStdString(), kApplicationTitle);
    importInto(form.tbNew, clBlue);
    EXPECT_TRUE(form.Commands.Document().Modified());
    EXPECT_EQ(form.windowTitle().toStdString(), kApplicationTitle) << "no file yet";

    // Given without an extension; the document's name must come out as mine.bmp.
    dialogs.choose((dir / "mine").string());
    form.bnSave->click();
    EXPECT_FALSE(form.Commands.Document().Modified());
    EXPECT_EQ(form.Commands.Document().FileName(), (dir / "mine.bmp").string());
    // Qt keeps the [*] placeholder in windowTitle() whether or not the window is modified, so the
    // modified mark needs a check of its own.
    EXPECT_EQ(form.windowTitle(), QString("mine.bmp[*] \u2014 ") + kApplicationTitle);
    EXPECT_FALSE(form.isWindowModified());

    // The saved state lies one import up the stack. This second import leaves it, the first undo
    // returns to it, and the second undo goes below it, which counts as modified again.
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

    // Cancelling still records the name the dialog offered, and nothing is written.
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

// The current folder for a test's time, as a shell or a launcher starts the editor in one.
class TCurrentFolder {
public:
    // The initialiser runs before the body, so before_ holds the old folder by the time the
    // current one changes.
    explicit TCurrentFolder(const std::filesystem::path& folder) : before_(std::filesystem::current_path())
    {
        std::filesystem::current_path(folder);
    }
    // The current folder belongs to the whole process; without this, whatever runs next would
    // resolve its relative names in the test's folder.
    ~TCurrentFolder() { std::filesystem::current_path(before_); }
    TCurrentFolder(const TCurrentFolder&) = delete;
    TCurrentFolder& operator=(const TCurrentFolder&) = delete;

private:
    std::filesystem::path before_;
};

// A name given relative to the current folder (a command line's "sub/y.bmp") stays the file it
// named once the current folder is another, as at a later start that recovers the skin: Save's
// dialog offers that file, and Save Source writes it, never a file of that name elsewhere.
TEST_F(Undo, ARelativeNameStaysTheFileItNamed)
{
    // Both folders get a "sub", so a name wrongly resolved later would find a place to be written
    // and show up in the checks, not just fail to save.
    std::filesystem::create_directories(dir / "sub");
    std::filesystem::create_directories(dir / "elsewhere" / "sub");
    const std::filesystem::path skin = dir / "sub" / "y.bmp";
    const std::filesystem::path source = dir / "sub" / "y.png";
    struct Case {
        const char* road;
        std::function<void()> open;
        bool namesSkin, namesSource;
    };
    const Case cases[] = {
        {"the command line's skin", [&] { form.OpenAtStart("sub/y.bmp"); }, true, false},
        {"a dialog's answer",
         [&] {
             dialogs.choose("sub/y");
             form.bnSave->click();
         },
         true, false},
        {"the command line's source", [&] { form.Commands.OpenSourceFile("sub/y.png"); }, false, true},
        {"a recovery file's record",
         [&] {
             // The record is built when the case runs, from the skin the cases before it left in
             // the form. It is the one case that names both files.
             form.Commands.Recover({contents(), form.Commands.Skin().Sources(), form.Commands.Skin().DarkSources(),
                                    form.Commands.Artwork().Settings, "sub/y.bmp", "sub/y.png"});
         },
         true, true},
    };
    // Written once: a file written anew under the window's own name would be asked about.
    StripOf(3, 1).SaveToFile(skin);
    WriteBytes(source, RgbaPng(SoftArtwork(32, {20, 0, 200, 255})));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.road);
        {
            // Lives only for this block: the names are given while dir is the current folder, and
            // the old folder is back before the next object moves to "elsewhere".
            const TCurrentFolder started(dir.path());
            c.open();
        }
        // The streamed text is evaluated only when the assertion fails, so front() is never called
        // on an empty list.
        ASSERT_TRUE(dialogs.messages.empty()) << dialogs.messages.front().text;
        const TCurrentFolder later(dir / "elsewhere");
        // All cases share one form, so the source case also checks that opening a source drops the
        // y.bmp name left by the case before it.
        EXPECT_EQ(form.Commands.Document().FileName(), c.namesSkin ? skin.string() : "");
        EXPECT_EQ(form.Commands.Document().SourceFileName(), c.namesSource ? source.string() : "");
        if (c.namesSkin) {
            dialogs.choose(std::nullopt);
            form.bnSave->click();
            EXPECT_EQ(dialogs.asked.back().fileNameShown, skin.string());
        }
        if (c.namesSource) {
            // A skin just opened from y.png equals that file until this pixel is set, so the
            // comparison below then holds only if SaveSource wrote it.
            form.Commands.EditSlot(
                0,
                [](TRgbaPicture& art) {
                    art.SetPixel(0, 0, {1, 2, 3, 255});
                },
                "Pencil");
            ASSERT_TRUE(form.Commands.SaveSource());
            EXPECT_EQ(ReadSkinSource(source).sources, form.Commands.Skin().Sources());
        }
        // Where "sub/y.bmp" would land if it were resolved against the folder current at the save.
        EXPECT_FALSE(std::filesystem::exists(dir / "elsewhere" / "sub" / "y.bmp"));
        EXPECT_FALSE(std::filesystem::exists(dir / "elsewhere" / "sub" / "y.png"));
        EXPECT_TRUE(dialogs.messages.empty()) << dialogs.messages.front().text;
    }
}

TEST_F(Undo, AFailedSaveLeavesTheSkinModified)
{
    importInto(form.tbNew, clBlue);
    // The folder does not exist, so the write fails after a name was chosen: one message, and the
    // import still counts as unsaved.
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
    // With neither file there is no [*] either, which is why an unsaved new skin shows the bare
    // application title even when modified.
    EXPECT_EQ(DocumentWindowTitle("", "", app), "App");
    EXPECT_EQ(DocumentWindowTitle("/a/skin.bmp", "", app), "skin.bmp[*] \u2014 App");
    EXPECT_EQ(DocumentWindowTitle("", "/a/skin.png", app), "skin.png[*] \u2014 App");
    // Folders are left out of the title; when both files are known, the skin comes first and the
    // source follows in brackets.
    EXPECT_EQ(DocumentWindowTitle("/a/skin.bmp", "/b/art.png", app), "skin.bmp (source art.png)[*] \u2014 App");
}

}  // namespace
