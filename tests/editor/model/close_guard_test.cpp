/*
 * Closes the main window by its own close, the Close button and the menu, and checks which
 * question comes up and whether the window stays. An unchanged skin closes at once, a changed one
 * offers Save, Discard and Cancel, and an emptied one leaves Save out. Answers are queued in the
 * scripted dialogs before the close and the recorded questions are read after it, so the loops
 * clear the record before each close.
 */
#include "app_info.h"
#include "form_fixture.h"
#include "widgets/menu_bar.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <utility>

#include <gtest/gtest.h>

namespace {

class CloseGuard : public FormTest {
protected:
    // The tests tell a closed window from an open one by isVisible(), so it has to be shown first.
    void SetUp() override { form.show(); }
};

TEST_F(CloseGuard, WithoutChangesCloseEndsAtOnce)
{
    load(StripOf(3, 1));
    form.bnExit->click();
    EXPECT_FALSE(form.isVisible());
    EXPECT_TRUE(dialogs.questions.empty());
}

TEST_F(CloseGuard, EachAnswerToTheQuestion)
{
    struct Case {
        const char* answer;
        std::optional<std::string> saveAs;  // answer to the save dialog, when Save is chosen
        bool closes;
    };
    const Case cases[] = {
        {"Cancel", std::nullopt, false},
        {"Save", std::nullopt, false},  // the save dialog cancelled
        {"Save", "no-such-folder/skin", false},  // the save failed
        {"Save", "saved", true},
        {"Discard", std::nullopt, true},
    };
    // The window's own close, and Ctrl+Q, which closes from within the Close button's step.
    const std::pair<const char*, std::function<void()>> roads[] = {
        {"window", [&] { form.close(); }},
        {"Ctrl+Q", [&] { form.MenuBar->Close->trigger(); }},
    };
    // Counts up before each import, 1 to 10 over two roads of five cases, so that no case imports
    // the colour of an earlier one and the skin is modified again even after a save.
    std::uint8_t shade = 0;
    for (const auto& [road, closeWindow] : roads)
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(road) + ": " + c.answer + " " + c.saveAs.value_or("-"));
            // All cases share one form, and a case that closed it left it hidden.
            form.show();
            importInto(form.tbNew, RGB(0, 0, ++shade));
            ASSERT_TRUE(form.Commands.Document().Modified());
            dialogs.questions.clear();
            dialogs.reply(c.answer);
            // Only Save leads on to a file dialog, so only then is a file answer queued; nullopt
            // cancels that dialog.
            if (std::string(c.answer) == "Save")
                dialogs.choose(c.saveAs ? std::optional<std::string>((dir / *c.saveAs).string()) : std::nullopt);
            closeWindow();
            // Exactly one question: Ctrl+Q passes through the Close button's step and must not ask
            // a second time.
            ASSERT_EQ(dialogs.questions.size(), 1u);
            EXPECT_EQ(dialogs.questions[0].text, "Save the changes to the skin before closing?");
            EXPECT_EQ(dialogs.questions[0].title, kApplicationTitle);
            EXPECT_EQ(dialogs.questions[0].buttons, (std::vector<std::string> {"Save", "Discard", "Cancel"}));
            EXPECT_EQ(form.isVisible(), !c.closes);
            if (c.saveAs && c.closes) {
                EXPECT_TRUE(std::filesystem::exists(dir / (*c.saveAs + ".bmp")));
            }
        }
}

TEST_F(CloseGuard, CtrlQAndTheCloseItemAskToo)
{
    importInto(form.tbNew, clBlue);
    dialogs.reply("Cancel");
    form.MenuBar->Close->trigger();
    EXPECT_EQ(dialogs.questions.size(), 1u);
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(form.MenuBar->Close->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Q));
}

TEST_F(CloseGuard, AnEmptySkinIsAskedAboutWithoutSave)
{
    // Load, then Clear: a change that cannot be saved, since Save is disabled.
    load(StripOf(3, 1));
    form.bnClear->click();
    ASSERT_TRUE(form.Commands.Document().Modified());
    ASSERT_FALSE(form.bnSave->isEnabled());
    // Cancel comes first, since it leaves the window open for Discard to close.
    for (const char* answer : {"Cancel", "Discard"}) {
        SCOPED_TRACE(answer);
        dialogs.questions.clear();
        dialogs.reply(answer);
        form.close();
        ASSERT_EQ(dialogs.questions.size(), 1u);
        EXPECT_EQ(dialogs.questions[0].text, "The skin is empty; close without saving it?");
        EXPECT_EQ(dialogs.questions[0].buttons, (std::vector<std::string> {"Discard", "Cancel"}));
        EXPECT_EQ(form.isVisible(), std::string(answer) == "Cancel");
    }
    EXPECT_TRUE(dialogs.asked.size() == 1u) << "no save dialog was shown";
}

}  // namespace
