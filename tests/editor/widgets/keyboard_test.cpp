/*
 * Drives the editor form with synthetic key presses and checks where the focus goes, which buttons
 * fire and which menu opens. The Keys tests need an active window, so their fixture shows the form
 * first; they then load a strip to set which slots are enabled and read the result from the focus,
 * the image list or the scripted dialogs. The accessibility test builds its own form and never
 * shows it, since it queries names and descriptions rather than focus.
 */
#include "form_fixture.h"

#include "files.h"
#include "png_builder.h"
#include "widgets/keyboard.h"
#include "widgets/menu_bar.h"

#include <QAccessible>
#include <QApplication>
#include <QMenu>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class Keys : public FormTest {
protected:
    void SetUp() override
    {
        form.show();
        form.activateWindow();
        // Focus is reported for the active window, so focused() would return null before this. A
        // failure here is fatal and keeps the test body from running.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    }
    QWidget* focused() const { return QApplication::focusWidget(); }
};

TEST_F(Keys, TheToolbarIsOneTabStopWalkedByArrows)
{
    load(StripOf(8, 1));  // slots 0 to 8 enabled in Add mode
    form.tbNew->setFocus(Qt::TabFocusReason);
    ASSERT_EQ(focused(), form.tbNew);
    QTest::keyClick(form.tbNew, Qt::Key_Right);
    EXPECT_EQ(focused(), form.tbOpen);
    QTest::keyClick(form.tbOpen, Qt::Key_Down);
    // A row holds six slots, so Down adds 6: from 1 to 7, and from 7 to 13, which is past the
    // enabled range and leaves the focus alone.
    EXPECT_EQ(focused(), form.tbExtract);  // slot 7, below slot 1
    QTest::keyClick(form.tbExtract, Qt::Key_Down);
    EXPECT_EQ(focused(), form.tbExtract) << "slot 13 is disabled";
    QTest::keyClick(form.tbExtract, Qt::Key_Right);
    QTest::keyClick(form.tbDelete, Qt::Key_Right);
    EXPECT_EQ(focused(), form.tbDelete) << "slot 9 is disabled";

    // Tab leaves the toolbar for the mode buttons and the push buttons, in order.
    std::vector<QWidget*> order;
    for (int step = 0; step < 7; ++step) {
        // Each Tab goes to whatever the last one focused. The seventh comes back round to Delete,
        // the slot the arrows left, and not to New.
        QTest::keyClick(focused(), Qt::Key_Tab);
        order.push_back(focused());
    }
    // The two mode buttons are one stop, as a group of exclusive buttons is.
    const std::vector<QWidget*> expected = {form.sbAdd,  form.bnClear,    form.bnLoad,  form.bnSave,
                                            form.bnExit, form.lbHomePage, form.tbDelete};
    EXPECT_EQ(order, expected);
}

TEST_F(Keys, ReturnPressesTheFocusedButton)
{
    load(StripOf(3, 1));
    form.bnClear->setFocus(Qt::TabFocusReason);
    QTest::keyClick(form.bnClear, Qt::Key_Return);
    EXPECT_EQ(form.ImageList.Count(), 0);

    // The answer has to be in place before the key press, because the import asks for its file
    // while the key is being handled.
    dialogs.choose(save(Filled(clBlue, 32, 32), "icon.bmp"));
    form.tbNew->setFocus(Qt::TabFocusReason);
    QTest::keyClick(form.tbNew, Qt::Key_Enter);
    EXPECT_EQ(form.ImageList.Count(), 1);

    form.lbHomePage->setFocus(Qt::TabFocusReason);
    QTest::keyClick(form.lbHomePage, Qt::Key_Return);
    EXPECT_EQ(dialogs.urls.size(), 1u);
}

TEST_F(Keys, ShiftF10AndTheMenuKeyOpenTheFocusedSlotsMenu)
{
    load(StripOf(3, 1));
    const auto loaded = contents();
    for (const auto& [key, modifiers] :
         {std::pair {Qt::Key_F10, Qt::ShiftModifier}, std::pair {Qt::Key_Menu, Qt::NoModifier}}) {
        SCOPED_TRACE(key == Qt::Key_Menu ? "Menu" : "Shift+F10");
        form.tbOpen->setFocus(Qt::TabFocusReason);
        QTest::keyClick(form.tbOpen, key, modifiers);
        QMenu* menu = nullptr;
        ASSERT_TRUE(QTest::qWaitFor([&] {
            // The form may hold several menus of this name, so the visible one is taken.
            for (QMenu* shown : form.findChildren<QMenu*>("slotMenu"))
                if (shown->isVisible())
                    menu = shown;
            return menu != nullptr;
        }));
        // It is Open's menu: its import goes into slot 1.
        std::vector<std::uint8_t> lime;
        for (int pixel = 0; pixel < 32 * 32; ++pixel)
            lime.insert(lime.end(), {0, 255, 0, 255});
        WriteBytes(dir / "art.png", RgbaPng(32, 32, lime));
        dialogs.chooseFiles({(dir / "art.png").string()});
        menu->findChild<QAction*>("importArtwork")->trigger();
        menu->close();
        // The wait lets the import finish after trigger() has returned.
        ASSERT_TRUE(QTest::qWaitFor([&] { return form.ImageList.Pixel(1, 5, 5) == RGB(0, 255, 0); }));
        // Without this, lime left in slot 1 by the first key would satisfy the second key's check.
        form.ImageList.SetContents(loaded);
    }
}

TEST(Accessibility, EveryControlHasANameAndSlotsSayWhetherTheyAreFilled)
{
    ScriptedDialogs dialogs;
    TMainForm form(dialogs);
    form.ImageList.AddMasked(StripOf(2, 1), clFuchsia);
    auto name = [](QWidget* widget) { return QAccessible::queryAccessibleInterface(widget)->text(QAccessible::Name); };
    auto description = [](QWidget* widget) {
        return QAccessible::queryAccessibleInterface(widget)->text(QAccessible::Description);
    };
    // Slot numbers count from 0: two icons fill slots 0 and 1, so slot 3 is empty.
    EXPECT_EQ(name(form.tbProperties), "Slot 3: Properties");
    EXPECT_EQ(description(form.tbProperties), "empty");
    EXPECT_EQ(description(form.tbOpen), "filled");
    for (QWidget* widget : std::initializer_list<QWidget*> {form.sbAdd, form.sbSave, form.bnClear, form.bnLoad,
                                                            form.bnSave, form.bnExit, form.lbHomePage}) {
        EXPECT_FALSE(name(widget).isEmpty()) << widget->objectName().toStdString();
        EXPECT_FALSE(description(widget).isEmpty()) << widget->objectName().toStdString();
    }
}

}  // namespace
