// A save onto the skin's own file (Save) or its source's (Save Source) that another program, or a
// second editor, has written since this window read or wrote it asks first; a file nobody touched,
// or one that is gone, is written at once.

#include "form_fixture.h"

#include "app_info.h"
#include "files.h"
#include "model/skin_source_files.h"
#include "png_builder.h"
#include "widgets/menu_bar.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

namespace {

// A road onto one of the window's own files: making `file` the window's own, and saving over it.
struct Road {
    const char* file;
    const char* questionTitle;
    std::function<void(TMainForm&, ScriptedDialogs&, const std::string&)> adopt;
    std::function<void(TMainForm&, ScriptedDialogs&, const std::string&)> save;
};

const Road kRoads[] = {
    {"skin.bmp", kApplicationTitle,
     [](TMainForm& form, ScriptedDialogs& dialogs, const std::string& path) {
         dialogs.choose(path);
         form.bnLoad->click();
     },
     [](TMainForm& form, ScriptedDialogs& dialogs, const std::string& path) {
         dialogs.choose(path);
         form.bnSave->click();
     }},
    {"skin.png", kSaveSourceTitle,
     [](TMainForm& form, ScriptedDialogs& dialogs, const std::string& path) {
         dialogs.choose(path);
         form.MenuBar->OpenSource->trigger();
     },
     [](TMainForm& form, ScriptedDialogs&, const std::string&) { form.MenuBar->SaveSource->trigger(); }},
};

enum class Meanwhile {
    Nothing,
    WrittenInPlace,
    SavedByASecondEditor,
    SavedUnchangedByASecondEditor,
    Deleted,
    // This window saved it, then Undo and Redo went back and forth past the opening.
    SavedHereOpeningUndoneAndRedone,
    // This window saved it while another file's opening was undone, which Redo and Undo then
    // opened and closed again.
    SavedHereAnotherOpeningUndone,
};

class ChangedFileSave : public FormTest {
protected:
    void makeFiles()
    {
        StripOf(3, 100).SaveToFile(dir / "skin.bmp");
        TRgbaPicture source(96, 32);
        for (int y = 0; y < source.Height(); ++y)
            for (int x = 0; x < source.Width(); ++x)
                source.SetPixel(x, y, {10, 20, std::uint8_t(x), 255});
        WriteBytes(dir / "skin.png", RgbaPng(source));
    }
    // An icon of the window's own into `slot`, so that there is something to save.
    void change(TMainForm& window, ScriptedDialogs& asked, TColor colour, int slot = 0)
    {
        asked.choose(save(Filled(colour, 32, 32), "icon.bmp"));
        window.SlotButtons()[std::size_t(slot)]->click();
    }
};

TEST_F(ChangedFileSave, AsksBeforeWritingOverWhatAnotherProgramWrote)
{
    struct Case {
        const char* name;
        Meanwhile meanwhile;
        const char* answer;  // nullptr: no question
        bool written;
    };
    const Case cases[] = {
        {"nobody wrote it", Meanwhile::Nothing, nullptr, true},
        {"another program wrote it in place, Yes", Meanwhile::WrittenInPlace, "Yes", true},
        {"another program wrote it in place, No", Meanwhile::WrittenInPlace, "No", false},
        {"a second editor saved it, No", Meanwhile::SavedByASecondEditor, "No", false},
#ifndef _WIN32
        // The same size within the same tick of the clock: the new file's inode tells. Windows
        // tells files apart by size and time alone.
        {"a second editor saved it unchanged, No", Meanwhile::SavedUnchangedByASecondEditor, "No", false},
#endif
        {"another program deleted it", Meanwhile::Deleted, nullptr, true},
        {"saved here, its opening undone and redone", Meanwhile::SavedHereOpeningUndoneAndRedone, nullptr, true},
        {"saved here under another file's undone opening", Meanwhile::SavedHereAnotherOpeningUndone, nullptr, true},
    };
    const auto undo = [this](int times) {
        for (int i = 0; i < times; ++i)
            form.MenuBar->Undo->trigger();
    };
    const auto redo = [this](int times) {
        for (int i = 0; i < times; ++i)
            form.MenuBar->Redo->trigger();
    };
    for (const Road& road : kRoads) {
        const std::string path = (dir / road.file).string();
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(road.file) + ": " + c.name);
            makeFiles();
            road.adopt(form, dialogs, path);
            change(form, dialogs, clWhite);
            ASSERT_TRUE(form.isWindowModified());

            switch (c.meanwhile) {
            case Meanwhile::Nothing:
                break;
            case Meanwhile::WrittenInPlace:
                std::ofstream(path, std::ios::binary | std::ios::app) << "more";
                break;
            case Meanwhile::SavedByASecondEditor:
            case Meanwhile::SavedUnchangedByASecondEditor: {
                ScriptedDialogs otherDialogs;
                TMainForm other {otherDialogs};
                road.adopt(other, otherDialogs, path);
                // A slot more, so that the file it saves is another size.
                if (c.meanwhile == Meanwhile::SavedByASecondEditor)
                    change(other, otherDialogs, clBlack, 3);
                road.save(other, otherDialogs, path);
                ASSERT_TRUE(otherDialogs.questions.empty()) << otherDialogs.questions.front().text;
                ASSERT_FALSE(other.isWindowModified());
                break;
            }
            case Meanwhile::Deleted:
                std::filesystem::remove(path);
                break;
            case Meanwhile::SavedHereOpeningUndoneAndRedone:
                dialogs.questions.clear();
                road.save(form, dialogs, path);
                undo(2);
                redo(2);
                ASSERT_EQ(form.Commands.Document().FileName() + form.Commands.Document().SourceFileName(), path);
                ASSERT_TRUE(dialogs.questions.empty()) << dialogs.questions.front().text;
                change(form, dialogs, clBlack, 3);
                break;
            case Meanwhile::SavedHereAnotherOpeningUndone: {
                const std::filesystem::path another = dir / (std::string("another-") + road.file);
                dialogs.questions.clear();
                std::filesystem::copy_file(path, another, std::filesystem::copy_options::overwrite_existing);
                road.adopt(form, dialogs, another.string());
                undo(1);
                road.save(form, dialogs, path);
                redo(1);
                undo(1);
                ASSERT_EQ(form.Commands.Document().FileName() + form.Commands.Document().SourceFileName(), path);
                ASSERT_TRUE(dialogs.questions.empty()) << dialogs.questions.front().text;
                change(form, dialogs, clBlack, 3);
                break;
            }
            }
            const std::vector<std::uint8_t> before = ReadBytes(path);

            dialogs.questions.clear();
            if (c.answer)
                dialogs.reply(c.answer);
            road.save(form, dialogs, path);
            if (c.answer) {
                ASSERT_EQ(dialogs.questions.size(), 1u);
                EXPECT_EQ(dialogs.questions[0].text,
                          std::string(road.file) +
                              " has been changed by another program since it was opened or saved here. Do you "
                              "want to replace it?");
                EXPECT_EQ(dialogs.questions[0].title, road.questionTitle);
                EXPECT_EQ(dialogs.questions[0].buttons, (std::vector<std::string> {"Yes", "No"}));
                EXPECT_EQ(dialogs.questions[0].buttons[dialogs.questions[0].defaultButton], "No")
                    << "Return out of habit keeps the other program's work";
            } else {
                EXPECT_TRUE(dialogs.questions.empty()) << dialogs.questions.front().text;
            }
            EXPECT_EQ(ReadBytes(path) != before, c.written);
            EXPECT_EQ(form.isWindowModified(), !c.written);
            EXPECT_TRUE(dialogs.messages.empty());

            // A file this window wrote last is its own again: the next save asks nothing.
            if (c.written) {
                dialogs.questions.clear();
                change(form, dialogs, RGB(200, 0, 0));
                road.save(form, dialogs, path);
                EXPECT_TRUE(dialogs.questions.empty()) << dialogs.questions.front().text;
                EXPECT_FALSE(form.isWindowModified());
            }
        }
    }
}

}  // namespace
