/*
 * Checks the menu bar against the buttons and slots it mirrors: same enabled state, same handlers,
 * same dialogs. Each test builds a form on scripted dialogs, sets an answer before triggering an
 * item that asks for one, and then reads the image list, the files written or the recorded
 * dialogs. Slot items work on the keyboard helper's current slot, which the tests move by right
 * click or arrow key. Icons added straight to the list are followed by UpdateControls() or a mode
 * click before item states are read.
 */
#include "app_info.h"
#include "form_fixture.h"
#include "skin_strip.h"
#include "widgets/keyboard.h"
#include "widgets/menu_bar.h"

#include <QTest>

#include <gtest/gtest.h>

namespace {

TEST(Menus, ItemsAreEnabledExactlyWhenTheirButtonsAre)
{
    ScriptedDialogs dialogs;
    TMainForm form(dialogs);
    struct Case {
        int icons;
        bool saveMode;
    };
    // One form goes through the four cases in turn, so an item that fails to follow a change of
    // count or mode shows up as well as one that starts out wrong.
    for (const Case c : {Case {0, false}, Case {0, true}, Case {3, false}, Case {3, true}}) {
        form.ImageList.Clear();
        if (c.icons)
            form.ImageList.AddMasked(StripOf(c.icons, 1), clFuchsia);
        (c.saveMode ? form.sbSave : form.sbAdd)->click();
        const std::pair<QAction*, QAbstractButton*> pairs[] = {{form.MenuBar->Load, form.bnLoad},
                                                               {form.MenuBar->Save, form.bnSave},
                                                               {form.MenuBar->Clear, form.bnClear},
                                                               {form.MenuBar->Close, form.bnExit}};
        for (const auto& [action, button] : pairs)
            EXPECT_EQ(action->isEnabled(), button->isEnabled()) << action->text().toStdString() << " with " << c.icons
                                                                << (c.saveMode ? " in Save mode" : " in Add mode");
        // The pairs above would also agree if item and button were wrong together, so Save is
        // checked against the icon count itself.
        EXPECT_EQ(form.MenuBar->Save->isEnabled(), c.icons > 0);
    }
    // Comparing with Qt's standard keys keeps the test valid on platforms that bind them
    // differently.
    EXPECT_EQ(form.MenuBar->Load->shortcut(), QKeySequence(QKeySequence::Open));
    EXPECT_EQ(form.MenuBar->Save->shortcut(), QKeySequence(QKeySequence::Save));
    EXPECT_EQ(form.MenuBar->Undo->shortcut(), QKeySequence(QKeySequence::Undo));
}

TEST(Menus, ItemsRunTheirButtonsHandlers)
{
    TempDir dir;
    ScriptedDialogs dialogs;
    TMainForm form(dialogs);
    StripOf(4, 1).SaveToFile(dir / "skin.bmp");
    dialogs.choose((dir / "skin.bmp").string());
    form.MenuBar->Load->trigger();
    // Fatal, because the next line indexes the first recorded question.
    ASSERT_EQ(dialogs.asked.size(), 1u);
    EXPECT_EQ(dialogs.asked[0].title, "Select a Skin");
    EXPECT_EQ(form.ImageList.Count(), 4);
    form.MenuBar->Clear->trigger();
    EXPECT_EQ(form.ImageList.Count(), 0);
    // QAction::trigger() does nothing on a disabled action, so the count of the dialogs checked
    // below is not disturbed.
    form.MenuBar->Clear->trigger();  // disabled now: nothing happens
    form.MenuBar->HomePage->trigger();
    EXPECT_EQ(dialogs.urls, (std::vector<std::string> {kHomePage}));
    form.MenuBar->About->trigger();
    ASSERT_EQ(dialogs.informed.size(), 1u);
    EXPECT_NE(dialogs.informed[0].text.find("2.0.0.0"), std::string::npos);
    // The file was never written, so loading fails after the dialog has been answered and the
    // failure has to end up in the message list.
    dialogs.choose((dir / "missing.bmp").string());
    form.MenuBar->Load->trigger();
    ASSERT_EQ(dialogs.messages.size(), 1u) << "errors reach the same error box";
    EXPECT_EQ(dialogs.messages[0].title, kApplicationTitle);
}

TEST(Menus, SlotItemsActOnTheCurrentSlotAsItsClickWould)
{
    TempDir dir;
    ScriptedDialogs dialogs;
    TMainForm form(dialogs);
    form.ImageList.AddMasked(StripOf(3, 1), clFuchsia);
    // The list was filled directly, so the controls are brought up to date before the slot is
    // clicked and the item states are read.
    form.UpdateControls();
    QTest::mouseClick(form.tbFavorites, Qt::RightButton);  // a press makes the slot current, a right one clicks nothing
    EXPECT_EQ(form.Keyboard->CurrentSlot(), 2);
    // The item names the slot by its caption, so the text has to change whenever the current slot
    // does.
    EXPECT_EQ(form.MenuBar->ImportIcon->text(), "&Import Icon into \"Favorites\"...");
    EXPECT_EQ(form.MenuBar->Defringe->text(), "De&fringe \"Favorites\"");
    EXPECT_EQ(form.MenuBar->RecoverTransparency->text(), "&Recover Transparency of \"Favorites\"");
    EXPECT_TRUE(form.MenuBar->RecoverTransparency->isEnabled()) << "the slot has an icon";
    EXPECT_FALSE(form.MenuBar->Defringe->isEnabled()) << "with no fringe in it";
    EXPECT_TRUE(form.MenuBar->ImportIcon->isEnabled());
    EXPECT_FALSE(form.MenuBar->ExportIcon->isEnabled()) << "exporting is a click in Save mode";

    Filled(clBlue, 32, 32).SaveToFile(dir / "icon.bmp");
    dialogs.choose((dir / "icon.bmp").string());
    // Slot 2 already holds an icon, so this import replaces it; the blue pixel read back below
    // proves which slot was hit.
    form.MenuBar->ImportIcon->trigger();
    ASSERT_EQ(dialogs.asked.size(), 1u);
    EXPECT_EQ(dialogs.asked[0].title, "Select an Image");
    EXPECT_EQ(form.ImageList.Pixel(2, 5, 5), clBlue);

    // Import and export swap places with the mode: Save mode turns importing off and exporting on
    // for the same slot.
    form.sbSave->click();
    EXPECT_FALSE(form.MenuBar->ImportIcon->isEnabled());
    ASSERT_TRUE(form.MenuBar->ExportIcon->isEnabled());
    // The name is given without an extension, and the export adds .bmp, which is why out.bmp is
    // read back.
    dialogs.choose((dir / "out").string());
    form.MenuBar->ExportIcon->trigger();
    EXPECT_EQ(dialogs.asked.back().title, "Save Image");
    TBitmap written;
    written.LoadFromFile(dir / "out.bmp");
    EXPECT_EQ(written.Pixel(5, 5), clBlue);

    // A current slot that turns disabled hands the place to the first enabled one.
    form.bnClear->click();
    form.sbAdd->click();
    EXPECT_EQ(form.Keyboard->CurrentSlot(), 0);
    EXPECT_EQ(form.MenuBar->ImportIcon->text(), "&Import Icon into \"New\"...");
}

TEST(Menus, DefringeAndSnapNearKeyAreOnWhereTheCurrentSlotHasSomethingToMend)
{
    ScriptedDialogs dialogs;
    TMainForm form(dialogs);
    // A blue square in a ring half magenta (fringe), then a plain one with a near-key dot.
    TBitmap strip = Filled(clFuchsia, 64, 32);
    // Red 127 is about halfway between blue's 0 and the key's 255. The 18 × 18 square is then
    // covered by a 16 × 16 one, which leaves a ring one pixel wide.
    strip.SetBrushColor(RGB(127, 0, 255));
    strip.FillRect({7, 7, 25, 25});
    strip.SetBrushColor(clBlue);
    strip.FillRect({8, 8, 24, 24});
    strip.FillRect({40, 8, 56, 24});
    // Column 48 is column 16 of the second icon, so the dot lies at (16, 16) in slot 1, inside the
    // blue square. It misses the key by 5, 10 and 5.
    strip.SetPixel(48, 16, RGB(250, 10, 250));
    form.ImageList.AddMasked(strip, clFuchsia);
    form.UpdateControls();
    ASSERT_EQ(form.Keyboard->CurrentSlot(), 0);
    EXPECT_TRUE(form.MenuBar->Defringe->isEnabled());
    EXPECT_FALSE(form.MenuBar->SnapNearKey->isEnabled());
    // The right click makes slot 1 current without starting an import.
    QTest::mouseClick(form.tbOpen, Qt::RightButton);
    ASSERT_EQ(form.Keyboard->CurrentSlot(), 1);
    EXPECT_FALSE(form.MenuBar->Defringe->isEnabled());
    EXPECT_TRUE(form.MenuBar->SnapNearKey->isEnabled());
    form.MenuBar->SnapNearKey->trigger();
    // A snapped pixel becomes transparent, and rendering the slot shows transparency as the key
    // colour.
    EXPECT_EQ(RenderSlotIcon(form.ImageList, 1).Pixel(16, 16), clFuchsia);
    EXPECT_FALSE(form.MenuBar->SnapNearKey->isEnabled()) << "nothing is left to snap";
}

TEST(Menus, CtrlIImportsArtworkIntoTheCurrentSlot)
{
    TempDir dir;
    ScriptedDialogs dialogs;
    TMainForm form(dialogs);
    // With all 18 slots filled the import has to replace an icon; one that was appended or
    // inserted would change the count checked below.
    form.ImageList.AddMasked(StripOf(18, 1), clFuchsia);
    form.UpdateControls();
    const auto before = form.ImageList.Contents();
    // The toolbar's current slot, moved to Properties by the arrow keys.
    for (TToolButton* button : {form.tbNew, form.tbOpen, form.tbFavorites})
        QTest::keyClick(button, Qt::Key_Right);
    // Three presses of Right lead from slot 0 through 1 and 2 to 3.
    ASSERT_EQ(form.Keyboard->CurrentSlot(), 3);
    // The shortcut is checked as a property of the action; the import itself is started by
    // trigger(), not by pressing the keys.
    EXPECT_EQ(form.MenuBar->ImportArtwork->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_I));
    EXPECT_EQ(form.MenuBar->ImportArtwork->text(), "Import &Artwork into \"Properties\"...");
    Filled(clBlue, 32, 32).SaveToFile(dir / "art.bmp");
    dialogs.chooseFiles({(dir / "art.bmp").string()});
    form.MenuBar->ImportArtwork->trigger();
    // Fatal, so that the loop below does not index past the end of a shorter list.
    ASSERT_EQ(form.ImageList.Count(), 18);
    EXPECT_EQ(form.ImageList.Pixel(3, 5, 5), clBlue);
    for (int slot = 0; slot < 18; ++slot) {
        if (slot == 3)
            continue;
        EXPECT_EQ(form.ImageList.Contents()[std::size_t(slot)], before[std::size_t(slot)]) << slot;
    }
}

TEST(Menus, TheMenuBarCoversNoControl)
{
    ScriptedDialogs dialogs;
    TMainForm form(dialogs);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    // Widgets have different parents, so their rectangles are mapped to the form before they are
    // compared.
    auto place = [&](const QWidget* widget) { return QRect(widget->mapTo(&form, QPoint(0, 0)), widget->size()); };
    const QRect menu = place(form.MenuBar);
    EXPECT_GT(menu.height(), 0);
    EXPECT_EQ(menu.top(), 0);
    for (const QWidget* control :
         {static_cast<const QWidget*>(form.ToolBar), static_cast<const QWidget*>(form.GroupBox),
          static_cast<const QWidget*>(form.lbHomePage)})
        EXPECT_FALSE(place(control).intersects(menu)) << control->objectName().toStdString();
    // The menu takes its height from the top of the form, so the link must still fit below the
    // controls that were moved down.
    EXPECT_TRUE(form.rect().contains(place(form.lbHomePage)));
}

TEST(Mnemonics, EveryButtonAndMenuHasItsOwnKey)
{
    ScriptedDialogs dialogs;
    TMainForm form(dialogs);
    // Both Save buttons have the same caption, so the mode button takes V and leaves S to the
    // other. Close takes O, because C belongs to Clear and L to Load.
    const std::pair<QAbstractButton*, QKeySequence> buttons[] = {
        {form.sbAdd, QKeySequence(Qt::ALT | Qt::Key_A)},   {form.sbSave, QKeySequence(Qt::ALT | Qt::Key_V)},
        {form.bnClear, QKeySequence(Qt::ALT | Qt::Key_C)}, {form.bnLoad, QKeySequence(Qt::ALT | Qt::Key_L)},
        {form.bnSave, QKeySequence(Qt::ALT | Qt::Key_S)},  {form.bnExit, QKeySequence(Qt::ALT | Qt::Key_O)},
    };
    std::vector<QKeySequence> taken;
    for (const auto& [button, keys] : buttons) {
        EXPECT_EQ(QKeySequence::mnemonic(button->text()), keys) << button->objectName().toStdString();
        taken.push_back(QKeySequence::mnemonic(button->text()));
    }
    for (QAction* menu : form.MenuBar->actions())
        taken.push_back(QKeySequence::mnemonic(menu->text()));
    // Buttons and menu titles share one Alt namespace within the window, so each pair is compared
    // once across both groups.
    for (std::size_t i = 0; i < taken.size(); ++i)
        for (std::size_t j = 0; j < i; ++j)
            EXPECT_NE(taken[i], taken[j]) << taken[i].toString().toStdString() << " is used twice";
}

}  // namespace
