/*
 * Drives a real main form through its buttons, menu items and keys, and reads the effect from the
 * image list, the undo stack, the window and the record of dialogs. Tests built on the Undo
 * fixture write a picture to a temporary folder, hand its path to the scripted dialogs and then
 * click, in that order, because the form asks for the file during the click. List contents taken
 * before and after a command show whether undo and redo restore them exactly. Later tests hold
 * menus, focus, accessible texts and the file opened at start to the same form state.
 */
#include "FormMain.h"
#include "app_info.h"
#include "widgets/keyboard.h"
#include "widgets/menu_bar.h"
#include "skin_strip.h"

#include "pictures.h"
#include "scripted_dialogs.h"
#include "temp_dir.h"

#include <QAccessible>
#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Builds a strip of 32 x 32 cells side by side, each in its own colour so that a moved or lost
// icon shows in a comparison. StripOf(5, 1) is 160 x 32, and its icon 2 starts at x = 64 in
// RGB(20, 1, 200). Another shade gives a strip that differs in each icon. The red byte would wrap
// from icon 26 on (260 becomes 4); the longest strip here has 18 icons and ends at 170.
TBitmap StripOf(int icons, std::uint8_t shade)
{
    TBitmap strip;
    strip.SetSize(32 * icons, 32);
    for (int icon = 0; icon < icons; ++icon) {
        strip.SetBrushColor(RGB(std::uint8_t(10 * icon), shade, 200));
        strip.FillRect({32 * icon, 0, 32 * icon + 32, 32});
    }
    return strip;
}

class Undo : public ::testing::Test {
protected:
    std::string save(const TBitmap& bitmap, const std::string& name)
    {
        bitmap.SaveToFile(dir / name);
        return (dir / name).string();
    }
    // The answer must be in place before the click, since the dialog is asked while click() runs.
    // The load is itself a step on the undo stack, so tests take their index after it.
    void load(const TBitmap& strip, const std::string& name = "skin.bmp")
    {
        dialogs.choose(save(strip, name));
        form.bnLoad->click();
    }
    // Works through an ordinary click, so the form must be in Add mode and the button enabled:
    // click() on a disabled button does nothing. Each call overwrites the same icon.bmp.
    void importInto(TToolButton* button, TColor colour)
    {
        dialogs.choose(save(Filled(colour, 32, 32), "icon.bmp"));
        button->click();
    }
    // Returned by value, so a result held across later commands keeps the old state to compare
    // with.
    TImageList::TContents contents() const { return form.ImageList.Contents(); }
    QUndoStack& stack() { return form.Commands.Document().Stack(); }

    // The order of these members matters: the form takes the dialogs in its constructor, so they
    // must be built before it and destroyed after it. The folder outlives both.
    TempDir dir;
    ScriptedDialogs dialogs;
    TMainForm form{dialogs};
};

// Runs each command, undoes it through the menu and redoes it, comparing the whole list each time.
// Because the redo leaves the command done, every step starts from the result of the one before.
TEST_F(Undo, EveryChangingCommandIsOneStepBackAndForth)
{
    load(StripOf(5, 1));
    const auto loaded = contents();
    struct Step {
        const char* name;
        std::function<void()> run;
    };
    // The order is part of the test. The first load fills slots 0 to 4, so Open (slot 1) is a
    // replacement and Mail (slot 5) is the first empty slot; clearing then gives the next load an
    // empty list to start from.
    const Step steps[] = {
        {"replace a slot", [&] { importInto(form.tbOpen, clBlue); }},
        {"fill the first empty slot", [&] { importInto(form.tbMail, clWhite); }},
        {"clear", [&] { form.bnClear->click(); }},
        {"load", [&] { load(StripOf(18, 2), "other.bmp"); }},
        {"artwork", [&] {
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
        // A step that changed nothing would pass the undo and redo checks below without proving
        // anything, so it stops the test here.
        ASSERT_NE(after, before);
        EXPECT_EQ(stack().index(), index + 1);
        form.MenuBar->Undo->trigger();
        EXPECT_EQ(contents(), before);
        // Undoing the load that follows the clear returns to an empty list and expects Clear
        // disabled; the other steps return to a filled list and expect it enabled.
        EXPECT_EQ(form.bnClear->isEnabled(), !before.empty()) << "controls follow the undone list";
        form.MenuBar->Redo->trigger();
        EXPECT_EQ(contents(), after);
    }
    // Six steps lie on the stack by now: the load at the top and the five from the table.
    while (stack().canUndo())
        stack().undo();
    EXPECT_TRUE(contents().empty()) << "back to the start";
    // One redo brings back the first load alone, not the later steps.
    stack().redo();
    EXPECT_EQ(contents(), loaded);
    // With five icons, slot 5 (Mail) is the first empty one and can be clicked; a slot beyond it
    // cannot.
    EXPECT_TRUE(form.tbMail->isEnabled());
    EXPECT_FALSE(form.tbAdd->isEnabled());
}

// A strip 20 pixels wide holds no whole icon of 32, so loading it reports an error and leaves the
// list empty. That loss is a step as well: one undo brings the three icons back.
TEST_F(Undo, ANarrowStripFailureThatEmptiesTheListCanBeUndone)
{
    load(StripOf(3, 1));
    const auto loaded = contents();
    load(Filled(clWhite, 20, 32), "narrow.bmp");
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].text, "Invalid image size.");
    EXPECT_TRUE(contents().empty());
    stack().undo();
    EXPECT_EQ(contents(), loaded);
}

// Four ways for a command to end without touching a slot. A step recorded for one of them would
// give the user an undo that visibly does nothing.
TEST_F(Undo, CommandsThatChangeNothingAreNoStep)
{
    load(StripOf(3, 1));
    const int index = stack().index();
    dialogs.choose(save(Filled(clWhite, 48, 48), "big.bmp"));
    form.tbNew->click();  // wrong size: a message, no change
    dialogs.choose((dir / "missing.bmp").string());
    form.tbNew->click();  // cannot be read
    dialogs.choose(std::nullopt);
    form.bnLoad->click();  // cancelled
    dialogs.choose((dir / "out.bmp").string());
    form.bnSave->click();  // saving changes no slot
    EXPECT_EQ(stack().index(), index);
    // The wrong size and the unreadable file account for one message each; cancelling and saving
    // add none.
    EXPECT_EQ(dialogs.messages.size(), 2u);
}

// Follows the modified flag through import, save, undo and load. The save marks a place on the
// undo stack as clean, and the flag then depends on whether the stack stands at that place, not on
// whether something was done since.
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
    // The name was given without an extension; the save adds .bmp and the document keeps the full
    // name.
    EXPECT_EQ(form.Commands.Document().FileName(), (dir / "mine.bmp").string());
    // Qt keeps the [*] placeholder in windowTitle() and shows a mark there while the window is
    // modified, so the title text is the same in both states and isWindowModified() is checked
    // separately.
    EXPECT_EQ(form.windowTitle(), QString("mine.bmp[*] \u2014 ") + kApplicationTitle);
    EXPECT_FALSE(form.isWindowModified());

    importInto(form.tbOpen, clWhite);
    EXPECT_TRUE(form.isWindowModified());
    // The save was made at index 1 and the second import led to 2. This undo returns to 1, which
    // is clean; the next goes to 0, which differs from the file although nothing new was done.
    stack().undo();
    EXPECT_FALSE(form.Commands.Document().Modified()) << "undone back to the saved state";
    stack().undo();
    EXPECT_TRUE(form.Commands.Document().Modified()) << "undone past the save";
    EXPECT_TRUE(form.isWindowModified());

    // A load is an undoable step and yet ends clean, because the list now matches the file just
    // read.
    load(StripOf(2, 1), "theirs.bmp");
    EXPECT_FALSE(form.Commands.Document().Modified());
    EXPECT_EQ(form.windowTitle(), QString("theirs.bmp[*] \u2014 ") + kApplicationTitle);
}

// The parent folder does not exist, so writing fails. The clean mark may be set after a successful
// write only; otherwise closing would drop the changes without a question.
TEST_F(Undo, AFailedSaveLeavesTheSkinModified)
{
    importInto(form.tbNew, clBlue);
    dialogs.choose((dir / "no-such-folder" / "skin").string());
    form.bnSave->click();
    EXPECT_EQ(dialogs.messages.size(), 1u);
    EXPECT_TRUE(form.Commands.Document().Modified());
}

class CloseGuard : public Undo {
protected:
    // The tests read the outcome of closing from isVisible(), so the form has to be on screen
    // first.
    void SetUp() override { form.show(); }
};

TEST_F(CloseGuard, WithoutChangesCloseEndsAtOnce)
{
    load(StripOf(3, 1));
    form.bnExit->click();
    EXPECT_FALSE(form.isVisible());
    EXPECT_TRUE(dialogs.questions.empty());
}

// Closing with changes asks once, and the form goes away only after Discard or a save that
// succeeded. A cancelled or failed save must keep it open, or the changes would be lost.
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
    // Each round imports a new shade of blue, 1 to 5, so slot 0 really changes and the form is
    // modified again even after the round that saved.
    std::uint8_t shade = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.answer) + " " + c.saveAs.value_or("-"));
        // The last two cases close the form, so it is shown again for each round.
        form.show();
        importInto(form.tbNew, RGB(0, 0, ++shade));
        ASSERT_TRUE(form.Commands.Document().Modified());
        // The record grows over the rounds; emptying it lets the size check below count this close
        // alone.
        dialogs.questions.clear();
        dialogs.reply(c.answer);
        // Just the Save answer leads on to a save dialog, so a file answer is given for that one;
        // nullopt stands for cancelling it.
        if (std::string(c.answer) == "Save")
            dialogs.choose(c.saveAs ? std::optional<std::string>((dir / *c.saveAs).string()) : std::nullopt);
        form.close();
        ASSERT_EQ(dialogs.questions.size(), 1u);
        EXPECT_EQ(dialogs.questions[0].text, "Save the changes to the skin before closing?");
        EXPECT_EQ(dialogs.questions[0].title, kApplicationTitle);
        EXPECT_EQ(dialogs.questions[0].buttons, (std::vector<std::string>{"Save", "Discard", "Cancel"}));
        EXPECT_EQ(form.isVisible(), !c.closes);
        if (c.saveAs && c.closes) {
            EXPECT_TRUE(std::filesystem::exists(dir / (*c.saveAs + ".bmp")));
        }
    }
}

// The menu item is triggered and its shortcut compared, so the key itself is not pressed here.
TEST_F(CloseGuard, CtrlQAndTheCloseItemAskToo)
{
    importInto(form.tbNew, clBlue);
    dialogs.reply("Cancel");
    form.MenuBar->Close->trigger();
    EXPECT_EQ(dialogs.questions.size(), 1u);
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(form.MenuBar->Close->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Q));
}

// Compares each menu item with its button for an empty and a filled list in both modes, so that
// the two cannot drift apart.
TEST(Menus, ItemsAreEnabledExactlyWhenTheirButtonsAre)
{
    ScriptedDialogs dialogs;
    TMainForm form(dialogs);
    struct Case {
        int icons;
        bool saveMode;
    };
    for (const Case c : {Case{0, false}, Case{0, true}, Case{3, false}, Case{3, true}}) {
        form.ImageList.Clear();
        // The strip's blue is 200 throughout, so no pixel equals the fuchsia mask colour and the
        // icons stay opaque.
        if (c.icons)
            form.ImageList.AddMasked(StripOf(c.icons, 1), clFuchsia);
        (c.saveMode ? form.sbSave : form.sbAdd)->click();
        const std::pair<QAction*, QAbstractButton*> pairs[] = {
            {form.MenuBar->Load, form.bnLoad}, {form.MenuBar->Save, form.bnSave},
            {form.MenuBar->Clear, form.bnClear}, {form.MenuBar->Close, form.bnExit}};
        for (const auto& [action, button] : pairs)
            EXPECT_EQ(action->isEnabled(), button->isEnabled())
                << action->text().toStdString() << " with " << c.icons << (c.saveMode ? " in Save mode" : " in Add mode");
        // Equality alone would also hold if item and button were wrong together; this ties Save to
        // the list, in Add mode too.
        EXPECT_EQ(form.MenuBar->Save->isEnabled(), c.icons > 0);
    }
    EXPECT_EQ(form.MenuBar->Load->shortcut(), QKeySequence(QKeySequence::Open));
    EXPECT_EQ(form.MenuBar->Save->shortcut(), QKeySequence(QKeySequence::Save));
    EXPECT_EQ(form.MenuBar->Undo->shortcut(), QKeySequence(QKeySequence::Undo));
}

// Triggers the items and looks for the effects of the buttons: the same dialog title, the same
// change to the list and the same error box.
TEST(Menus, ItemsRunTheirButtonsHandlers)
{
    TempDir dir;
    ScriptedDialogs dialogs;
    TMainForm form(dialogs);
    StripOf(4, 1).SaveToFile(dir / "skin.bmp");
    dialogs.choose((dir / "skin.bmp").string());
    form.MenuBar->Load->trigger();
    ASSERT_EQ(dialogs.asked.size(), 1u);
    EXPECT_EQ(dialogs.asked[0].title, "Select a Skin");
    EXPECT_EQ(form.ImageList.Count(), 4);
    form.MenuBar->Clear->trigger();
    EXPECT_EQ(form.ImageList.Count(), 0);
    form.MenuBar->Clear->trigger();  // disabled now: nothing happens
    form.MenuBar->HomePage->trigger();
    EXPECT_EQ(dialogs.urls, (std::vector<std::string>{kHomePage}));
    form.MenuBar->About->trigger();
    ASSERT_EQ(dialogs.informed.size(), 1u);
    EXPECT_NE(dialogs.informed[0].text.find("2.0.0.0"), std::string::npos);
    dialogs.choose((dir / "missing.bmp").string());
    form.MenuBar->Load->trigger();
    ASSERT_EQ(dialogs.messages.size(), 1u) << "errors reach the same error box";
    EXPECT_EQ(dialogs.messages[0].title, kApplicationTitle);
}

// The import and export items have no slot of their own; they follow the keyboard's current slot
// in text, enabled state and effect. Import belongs to Add mode and export to Save mode, as a
// click on the slot does.
TEST(Menus, SlotItemsActOnTheCurrentSlotAsItsClickWould)
{
    TempDir dir;
    ScriptedDialogs dialogs;
    TMainForm form(dialogs);
    form.ImageList.AddMasked(StripOf(3, 1), clFuchsia);
    form.UpdateControls();
    QTest::mouseClick(form.tbFavorites, Qt::RightButton);  // a press makes the slot current, a right one clicks nothing
    EXPECT_EQ(form.Keyboard->CurrentSlot(), 2);
    EXPECT_EQ(form.MenuBar->ImportIcon->text(), "&Import Icon into \"Favorites\"...");
    EXPECT_TRUE(form.MenuBar->ImportIcon->isEnabled());
    EXPECT_FALSE(form.MenuBar->ExportIcon->isEnabled()) << "exporting is a click in Save mode";

    Filled(clBlue, 32, 32).SaveToFile(dir / "icon.bmp");
    dialogs.choose((dir / "icon.bmp").string());
    form.MenuBar->ImportIcon->trigger();
    ASSERT_EQ(dialogs.asked.size(), 1u);
    EXPECT_EQ(dialogs.asked[0].title, "Select an Image");
    // The icon has landed in slot 2, the current one, rather than in the first empty slot, 3.
    EXPECT_EQ(form.ImageList.Pixel(2, 5, 5), clBlue);

    form.sbSave->click();
    EXPECT_FALSE(form.MenuBar->ImportIcon->isEnabled());
    ASSERT_TRUE(form.MenuBar->ExportIcon->isEnabled());
    dialogs.choose((dir / "out").string());
    form.MenuBar->ExportIcon->trigger();
    EXPECT_EQ(dialogs.asked.back().title, "Save Image");
    TBitmap written;
    written.LoadFromFile(dir / "out.bmp");
    EXPECT_EQ(written.Pixel(5, 5), clBlue);

    // A current slot that turns disabled hands the place to the first enabled one.
    form.bnClear->click();
    // With the list empty, Add mode enables slot 0 alone, so the current slot moves there from 2
    // and the item's text changes with it.
    form.sbAdd->click();
    EXPECT_EQ(form.Keyboard->CurrentSlot(), 0);
    EXPECT_EQ(form.MenuBar->ImportIcon->text(), "&Import Icon into \"New\"...");
}

TEST(Menus, EveryControlIsInViewBelowTheMenuBar)
{
    ScriptedDialogs dialogs;
    TMainForm form(dialogs);
    form.show();
    // Positions are settled once the window is shown, so measuring waits for that.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    const QRect menu(form.MenuBar->mapTo(&form, QPoint(0, 0)), form.MenuBar->size());
    EXPECT_GT(menu.height(), 0);
    // The controls have different parents; mapping each to the form gives rectangles that can be
    // compared.
    auto place = [&](const QWidget* widget) { return QRect(widget->mapTo(&form, QPoint(0, 0)), widget->size()); };
    std::vector<const QWidget*> controls(form.SlotButtons().begin(), form.SlotButtons().end());
    controls.insert(controls.end(), {form.sbAdd, form.sbSave, form.bnClear, form.bnLoad, form.bnSave, form.bnExit, form.lbHomePage});
    for (const QWidget* control : controls) {
        SCOPED_TRACE(control->objectName().toStdString());
        EXPECT_TRUE(form.rect().contains(place(control))) << "cut off by the window's edge";
        EXPECT_FALSE(place(control).intersects(menu)) << "under the menu bar";
        for (const QWidget* other : controls) {
            if (other == control)
                continue;
            EXPECT_FALSE(place(control).intersects(place(other))) << "overlaps " << other->objectName().toStdString();
        }
    }
    // The slot toolbar stands above the buttons, as the archiver's does above its window.
    EXPECT_LT(place(form.ToolBar).bottom(), place(form.GroupBox).top());
}

class Keys : public Undo {
protected:
    void SetUp() override
    {
        form.show();
        form.activateWindow();
        // focusWidget() gives null while no window of the program is active. If the wait fails,
        // gtest skips the test body.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    }
    QWidget* focused() const { return QApplication::focusWidget(); }
};

// The slots stand in rows of six, so Down adds 6 and Right adds 1. A move onto a disabled slot is
// not made and the focus stays where it was.
TEST_F(Keys, TheToolbarIsOneTabStopWalkedByArrows)
{
    load(StripOf(8, 1));  // slots 0 to 8 enabled in Add mode
    form.tbNew->setFocus(Qt::TabFocusReason);
    ASSERT_EQ(focused(), form.tbNew);
    QTest::keyClick(form.tbNew, Qt::Key_Right);
    EXPECT_EQ(focused(), form.tbOpen);
    QTest::keyClick(form.tbOpen, Qt::Key_Down);
    EXPECT_EQ(focused(), form.tbExtract);  // slot 7, below slot 1
    QTest::keyClick(form.tbExtract, Qt::Key_Down);
    EXPECT_EQ(focused(), form.tbExtract) << "slot 13 is disabled";
    QTest::keyClick(form.tbExtract, Qt::Key_Right);
    QTest::keyClick(form.tbDelete, Qt::Key_Right);
    EXPECT_EQ(focused(), form.tbDelete) << "slot 9 is disabled";

    // Tab leaves the toolbar for the mode buttons and the push buttons, in order.
    std::vector<QWidget*> order;
    for (int step = 0; step < 7; ++step) {
        // The key goes to the widget that has the focus at that moment, as a real key press would.
        // Seven presses pass the six other stops and come back to the toolbar.
        QTest::keyClick(focused(), Qt::Key_Tab);
        order.push_back(focused());
    }
    // The two mode buttons are one stop, as a group of exclusive buttons is.
    const std::vector<QWidget*> expected = {form.sbAdd, form.bnClear, form.bnLoad, form.bnSave,
                                            form.bnExit, form.lbHomePage, form.tbDelete};
    EXPECT_EQ(order, expected);
}

TEST_F(Keys, ReturnPressesTheFocusedButton)
{
    load(StripOf(3, 1));
    form.bnClear->setFocus(Qt::TabFocusReason);
    QTest::keyClick(form.bnClear, Qt::Key_Return);
    EXPECT_EQ(form.ImageList.Count(), 0);

    dialogs.choose(save(Filled(clBlue, 32, 32), "icon.bmp"));
    form.tbNew->setFocus(Qt::TabFocusReason);
    // Key_Enter is the keypad's key and Key_Return the main one; both must press a button. After
    // the clear, slot 0 is the one slot an import can go to.
    QTest::keyClick(form.tbNew, Qt::Key_Enter);
    EXPECT_EQ(form.ImageList.Count(), 1);

    form.lbHomePage->setFocus(Qt::TabFocusReason);
    QTest::keyClick(form.lbHomePage, Qt::Key_Return);
    EXPECT_EQ(dialogs.urls.size(), 1u);
}

TEST(Mnemonics, EveryButtonAndMenuHasItsOwnKey)
{
    ScriptedDialogs dialogs;
    TMainForm form(dialogs);
    const std::pair<QAbstractButton*, QKeySequence> buttons[] = {
        {form.sbAdd, QKeySequence(Qt::ALT | Qt::Key_A)},   {form.sbSave, QKeySequence(Qt::ALT | Qt::Key_V)},
        {form.bnClear, QKeySequence(Qt::ALT | Qt::Key_C)}, {form.bnLoad, QKeySequence(Qt::ALT | Qt::Key_L)},
        {form.bnSave, QKeySequence(Qt::ALT | Qt::Key_S)},  {form.bnExit, QKeySequence(Qt::ALT | Qt::Key_O)},
    };
    // Collects the keys of the buttons and of the top-level menus in one list, because they are
    // reached with Alt from the same window. A text without a mnemonic gives an empty sequence, so
    // two such texts would also count as a clash.
    std::vector<QKeySequence> taken;
    for (const auto& [button, keys] : buttons) {
        EXPECT_EQ(QKeySequence::mnemonic(button->text()), keys) << button->objectName().toStdString();
        taken.push_back(QKeySequence::mnemonic(button->text()));
    }
    for (QAction* menu : form.MenuBar->actions())
        taken.push_back(QKeySequence::mnemonic(menu->text()));
    // j stays below i, so each pair is compared once and no key with itself.
    for (std::size_t i = 0; i < taken.size(); ++i)
        for (std::size_t j = 0; j < i; ++j)
            EXPECT_NE(taken[i], taken[j]) << taken[i].toString().toStdString() << " is used twice";
}

// Two icons fill slots 0 and 1: Open (1) says filled and Properties (3) empty. UpdateControls is
// not called after the list changes, so the descriptions have to follow the list without it.
TEST(Accessibility, EveryControlHasANameAndSlotsSayWhetherTheyAreFilled)
{
    ScriptedDialogs dialogs;
    TMainForm form(dialogs);
    form.ImageList.AddMasked(StripOf(2, 1), clFuchsia);
    auto name = [](QWidget* widget) { return QAccessible::queryAccessibleInterface(widget)->text(QAccessible::Name); };
    auto description = [](QWidget* widget) {
        return QAccessible::queryAccessibleInterface(widget)->text(QAccessible::Description);
    };
    EXPECT_EQ(name(form.tbProperties), "Slot 3: Properties");
    EXPECT_EQ(description(form.tbProperties), "empty");
    EXPECT_EQ(description(form.tbOpen), "filled");
    for (QWidget* widget : std::initializer_list<QWidget*>{form.sbAdd, form.sbSave, form.bnClear, form.bnLoad, form.bnSave,
                                                            form.bnExit, form.lbHomePage}) {
        EXPECT_FALSE(name(widget).isEmpty()) << widget->objectName().toStdString();
        EXPECT_FALSE(description(widget).isEmpty()) << widget->objectName().toStdString();
    }
}

// OpenAtStart must leave the same state as the Load button: icons, clean document, title and
// remembered file name.
TEST(CommandLine, ASkinNamedAtStartLoadsAsLoadWould)
{
    TempDir dir;
    ScriptedDialogs dialogs;
    TMainForm form(dialogs);
    StripOf(5, 1).SaveToFile(dir / "skin.bmp");
    form.OpenAtStart((dir / "skin.bmp").string());
    EXPECT_EQ(form.ImageList.Count(), 5);
    EXPECT_FALSE(form.Commands.Document().Modified());
    EXPECT_EQ(form.windowTitle(), QString("skin.bmp[*] \u2014 ") + kApplicationTitle);
    // The dialog is cancelled; it is opened just to see which file name it offers.
    dialogs.choose(std::nullopt);
    form.bnLoad->click();
    EXPECT_EQ(dialogs.asked.back().fileNameShown, (dir / "skin.bmp").string()) << "as if chosen in the dialog";

    // A second form shares the dialogs, so the single message below also shows that the first form
    // reported nothing.
    TMainForm other(dialogs);
    other.OpenAtStart((dir / "missing.bmp").string());
    EXPECT_EQ(other.ImageList.Count(), 0);
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].title, kApplicationTitle);
}

}  // namespace
