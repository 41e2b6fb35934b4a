#include "form_fixture.h"
#include "widgets/keyboard.h"
#include "widgets/menu_bar.h"

#include <QAccessible>
#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class Keys : public FormTest {
protected:
    void SetUp() override
    {
        form.show();
        form.activateWindow();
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
    EXPECT_EQ(focused(), form.tbExtract);  // slot 7, below slot 1
    QTest::keyClick(form.tbExtract, Qt::Key_Down);
    EXPECT_EQ(focused(), form.tbExtract) << "slot 13 is disabled";
    QTest::keyClick(form.tbExtract, Qt::Key_Right);
    QTest::keyClick(form.tbDelete, Qt::Key_Right);
    EXPECT_EQ(focused(), form.tbDelete) << "slot 9 is disabled";

    // Tab leaves the toolbar for the mode buttons and the push buttons, in order.
    std::vector<QWidget*> order;
    for (int step = 0; step < 7; ++step) {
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
    QTest::keyClick(form.tbNew, Qt::Key_Enter);
    EXPECT_EQ(form.ImageList.Count(), 1);

    form.lbHomePage->setFocus(Qt::TabFocusReason);
    QTest::keyClick(form.lbHomePage, Qt::Key_Return);
    EXPECT_EQ(dialogs.urls.size(), 1u);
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
    EXPECT_EQ(name(form.tbProperties), "Slot 3: Properties");
    EXPECT_EQ(description(form.tbProperties), "empty");
    EXPECT_EQ(description(form.tbOpen), "filled");
    for (QWidget* widget : std::initializer_list<QWidget*>{form.sbAdd, form.sbSave, form.bnClear, form.bnLoad, form.bnSave,
                                                            form.bnExit, form.lbHomePage}) {
        EXPECT_FALSE(name(widget).isEmpty()) << widget->objectName().toStdString();
        EXPECT_FALSE(description(widget).isEmpty()) << widget->objectName().toStdString();
    }
}

}  // namespace
