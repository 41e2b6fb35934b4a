/*
 * Exercises copy, cut, paste and icon moves through toolbar keys and the slot menu, on a form
 * loaded with three icons. The current slot links these ways in: keys act on it, and the menu
 * bar's items take their text and enabled state from it. Expected results come from the list
 * contents and the name of the undo step.
 */
#include "form_fixture.h"
#include "widgets/keyboard.h"
#include "widgets/menu_bar.h"
#include "widgets/slot_menu.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QMimeData>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class ClipboardMenus : public FormTest {
protected:
    void SetUp() override
    {
        // The clipboard is shared by the whole process, so a picture left by another test would
        // enable Paste too early.
        QGuiApplication::clipboard()->clear();
        load(StripOf(3, 1));
        form.show();
        form.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
        form.tbNew->setFocus();
    }
    // Builds a new menu on each call, so the item shows the clipboard and list as they are now.
    // The action belongs to the menu, which is due for deletion: use it at once and don't keep it.
    QAction* slotMenuItem(int slot, const char* name)
    {
        QMenu* menu = CreateSlotMenu(form, form.Commands, slot);
        menu->deleteLater();
        return menu->findChild<QAction*>(name);
    }
};

TEST_F(ClipboardMenus, PasteWaitsForAPictureAndGoesWhereAnAddModeClickMay)
{
    EXPECT_FALSE(form.MenuBar->Paste->isEnabled()) << "nothing to paste";
    EXPECT_FALSE(slotMenuItem(0, "paste")->isEnabled());
    EXPECT_TRUE(form.MenuBar->Copy->isEnabled());
    EXPECT_EQ(form.MenuBar->Copy->text(), "&Copy \"New\"");

    // Ctrl+C on the toolbar copies the current slot.
    QTest::keyClick(form.tbNew, Qt::Key_C, Qt::ControlModifier);
    ASSERT_TRUE(QGuiApplication::clipboard()->mimeData()->hasFormat("image/png"));
    EXPECT_TRUE(form.MenuBar->Paste->isEnabled()) << "the clipboard's change is seen";
    EXPECT_TRUE(slotMenuItem(3, "paste")->isEnabled()) << "the next free slot";
    EXPECT_FALSE(slotMenuItem(4, "paste")->isEnabled()) << "never past it";
    EXPECT_FALSE(slotMenuItem(3, "copy")->isEnabled()) << "an empty slot has nothing to copy";

    for (int step = 0; step < 3; ++step)
        QTest::keyClick(form.SlotButtons()[std::size_t(step)], Qt::Key_Right);
    ASSERT_EQ(form.Keyboard->CurrentSlot(), 3);
    QTest::keyClick(form.SlotButtons()[3], Qt::Key_V, Qt::ControlModifier);
    ASSERT_EQ(form.ImageList.Count(), 4);
    EXPECT_EQ(contents()[3], contents()[0]);
    EXPECT_EQ(form.MenuBar->Undo->text(), "&Undo Paste");
    EXPECT_TRUE(form.tbFavorites->isEnabled()) << "the controls follow";

    // Cut from the slot menu, as its queued item runs it.
    slotMenuItem(1, "cut")->trigger();
    // The item's work is queued, so it has to be run before the result can be checked.
    QCoreApplication::processEvents();
    EXPECT_TRUE(form.ImageList.Transparent(1, 16, 16));
    EXPECT_EQ(form.ImageList.Count(), 4) << "the slot stays";
    EXPECT_EQ(form.MenuBar->Undo->text(), "&Undo Cut");
}

// Moving right swaps neighbours: icons 0 1 2 become 1 0 2, then 1 2 0. The second key goes to Open
// because focus has followed the icon to slot 1.
TEST_F(ClipboardMenus, AltArrowsMoveTheCurrentIconAndTheCurrentSlotGoesWithIt)
{
    const TImageList::TContents before = contents();
    QTest::keyClick(form.tbNew, Qt::Key_Left, Qt::AltModifier);
    EXPECT_EQ(contents(), before) << "nothing left of the first slot";
    EXPECT_EQ(stack().index(), 1) << "and no step";

    QTest::keyClick(form.tbNew, Qt::Key_Right, Qt::AltModifier);
    QTest::keyClick(form.tbOpen, Qt::Key_Right, Qt::AltModifier);
    EXPECT_EQ(contents(), (TImageList::TContents {before[1], before[2], before[0]}));
    EXPECT_EQ(form.Keyboard->CurrentSlot(), 2);
    EXPECT_TRUE(form.tbFavorites->hasFocus());
    EXPECT_FALSE(form.MenuBar->MoveIconRight->isEnabled()) << "no icon to its right";
    EXPECT_EQ(form.MenuBar->Undo->text(), "&Undo Move Icon Right");
    stack().undo();
    stack().undo();
    EXPECT_EQ(contents(), before);
}

}  // namespace
