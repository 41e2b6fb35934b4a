/*
 * Drives the real main window and its inspector with simulated mouse and keys, and checks that an
 * edit in the inspector reaches the image list, the undo stack, the doctor's count and the toolbar
 * together. Each test starts from the fixture's single green slot with one stray pixel. Both
 * windows work on one document and one undo stack, so the tests mostly compare the stack's count
 * or index with the pixels. Keys that depend on shortcuts go through press(), which needs the
 * right window to be active first.
 */
#include "doctor/key_colour_doctor.h"
#include "FormMain.h"
#include "model/pixel_editor.h"
#include "skin_strip.h"
#include "widgets/keyboard.h"
#include "widgets/menu_bar.h"
#include "windows/doctor_window.h"
#include "windows/pixel_tool_bar.h"

#include "pictures.h"
#include "scripted_dialogs.h"
#include "temp_dir.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QShortcut>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>

namespace {

using TTool = TPixelEditor::TTool;

// The middle of pixel (x, y) of the inspector's 8 × view.
QPoint Cell(int x, int y)
{
    // Half a zoomed pixel is added to land inside the square and not on its border: at 8 times,
    // pixel 3 covers 24 to 31 and is hit at 28.
    return {x * TZoomView::kZoom + TZoomView::kZoom / 2, y * TZoomView::kZoom + TZoomView::kZoom / 2};
}

// The real window, shown as a user has it (its menu's shortcuts are live), and its inspector on a
// green slot with a stray pixel and a hole.
class SlotEditor : public ::testing::Test {
protected:
    // The slot is filled before the inspector opens on it. A failed assertion here makes the test
    // framework skip the test's body.
    void SetUp() override
    {
        TBitmap icon = Filled(RGB(0, 90, 0), 32, 32);
        icon.SetPixel(3, 3, RGB(250, 2, 250));  // near the key: a stray the doctor sees
        form.ImageList.AddMasked(icon, clFuchsia);
        form.UpdateControls();
        form.show();
        inspector = OpenInspector(form, form.Commands, 0);
        // press() asserts that the focus is in the active window, so the tests can only begin once
        // the inspector is active.
        inspector->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(inspector));
    }
    QUndoStack& stack() { return form.Commands.Document().Stack(); }
    // A key pressed as the user presses it: to the widget with the keyboard focus in the active
    // window, the shortcuts of both windows looked at first.
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = {})
    {
        // A failed ASSERT returns from press() alone: the test is marked as failed but goes on.
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        ASSERT_EQ(focus->window(), QApplication::activeWindow());
        QTest::keyClick(focus, key, modifiers);
    }
    QColor toolbarPixel(int x, int y) const
    {
        // Asked for at 32 by 32, the icon's own size, so that x and y are the same as in slot 0.
        return form.tbNew->icon().pixmap(QSize(32, 32)).toImage().pixelColor(x, y);
    }

    // Declared before the form, which is constructed with it and is destroyed first.
    ScriptedDialogs dialogs;
    TMainForm form {dialogs};
    TInspector* inspector = nullptr;
};

TEST_F(SlotEditor, AStrayPixelIsMendedByAPencilStrokeAndTheDoctorAndToolbarFollow)
{
    EXPECT_EQ(inspector->NearKeyCount->text(), "Near key: 1");
    // The picker takes the green, then the pencil paints it over the stray.
    QTest::keyClick(inspector, Qt::Key_I);
    EXPECT_EQ(inspector->Editor->Tool(), TTool::Picker);
    EXPECT_TRUE(inspector->Tools->ToolButton(TTool::Picker)->isChecked());
    QTest::mouseClick(inspector->Zoom, Qt::LeftButton, {}, Cell(10, 10));
    EXPECT_EQ(inspector->Editor->Colour(), (TRgba {0, 90, 0, 255}));
    EXPECT_EQ(inspector->Editor->Tool(), TTool::Pencil) << "back to the tool before";

    // The button is held down here: the count and the toolbar are read before the release, while
    // the stroke is still open.
    QTest::mousePress(inspector->Zoom, Qt::LeftButton, {}, Cell(3, 3));
    EXPECT_EQ(inspector->NearKeyCount->text(), "Near key: 0") << "the findings follow the stroke as it is made";
    EXPECT_EQ(toolbarPixel(3, 3), QColor(0, 90, 0)) << "and the toolbar";
    QTest::mouseRelease(inspector->Zoom, Qt::LeftButton, {}, Cell(3, 3));
    EXPECT_EQ(stack().count(), 1);
    EXPECT_EQ(form.MenuBar->Undo->text(), "&Undo Pencil");

    press(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(inspector->NearKeyCount->text(), "Near key: 1") << "Ctrl+Z in the inspector undoes";
    EXPECT_EQ(form.ImageList.Pixel(0, 3, 3), RGB(250, 2, 250));
}

TEST_F(SlotEditor, ADragPaintsEveryPixelOnItsWayAsOneStepAndTheKeysChooseTheTools)
{
    // The pencil comes last, so that its key has to change the tool and cannot pass just because
    // the pencil was already chosen.
    const std::pair<Qt::Key, TTool> keys[] = {{Qt::Key_E, TTool::Eraser},
                                              {Qt::Key_G, TTool::Fill},
                                              {Qt::Key_L, TTool::Line},
                                              {Qt::Key_R, TTool::ReplaceColour},
                                              {Qt::Key_B, TTool::Pencil}};
    for (const auto& [key, tool] : keys) {
        QTest::keyClick(inspector, key);
        EXPECT_EQ(inspector->Editor->Tool(), tool) << QKeySequence(key).toString().toStdString();
    }
    QTest::keyClick(inspector, Qt::Key_E);
    QTest::mousePress(inspector->Zoom, Qt::LeftButton, {}, Cell(0, 20));
    // One move event jumps ten pixels, so the editor itself has to fill in pixels 1 to 9 between
    // the two positions.
    QTest::mouseMove(inspector->Zoom, Cell(10, 20));
    QTest::mouseRelease(inspector->Zoom, Qt::LeftButton, {}, Cell(10, 20));
    for (int x = 0; x <= 10; ++x)
        EXPECT_TRUE(form.ImageList.Transparent(0, x, 20)) << x;
    EXPECT_FALSE(form.ImageList.Transparent(0, 11, 20));
    EXPECT_EQ(stack().count(), 1);
    EXPECT_EQ(form.MenuBar->Undo->text(), "&Undo Eraser");

    // The hole the eraser left is filled by the fill, with the colour the dialog gave.
    dialogs.rgbaColours.push_back({255, 255, 0, 255});
    inspector->Tools->Swatch->click();
    EXPECT_EQ(dialogs.colorTitles.back(), "Pencil Colour");
    QTest::keyClick(inspector, Qt::Key_G);
    // The erased run is x 0 to 10 of row 20. The green below it at (5, 21) must stop the fill.
    QTest::mouseClick(inspector->Zoom, Qt::LeftButton, {}, Cell(5, 20));
    EXPECT_EQ(form.ImageList.Pixel(0, 5, 20), RGB(255, 255, 0));
    EXPECT_EQ(form.ImageList.Pixel(0, 5, 21), RGB(0, 90, 0));
    EXPECT_EQ(form.MenuBar->Undo->text(), "&Undo Fill");
}

TEST_F(SlotEditor, TheArrowKeysMoveTheIconAndTheOutlineButtonRingsIt)
{
    // A small shape in the middle, so that the outline has room.
    inspector->Editor->SetColour({0, 0, 0, 0});
    // With a colour of alpha 0 the fill clears the green instead of painting it.
    inspector->Editor->SetTool(TTool::Fill);
    QTest::mouseClick(inspector->Zoom, Qt::LeftButton, {}, Cell(0, 0));
    inspector->Editor->SetColour({0, 0, 200, 255});
    inspector->Editor->SetTool(TTool::Pencil);
    QTest::mouseClick(inspector->Zoom, Qt::LeftButton, {}, Cell(16, 16));
    // Drops the steps of the preparation, so that the count below is of the arrow keys alone.
    stack().clear();

    // Right adds 1 to x and Up takes 1 from y, so the dot goes from (16, 16) to (17, 15).
    QTest::keyClick(inspector, Qt::Key_Right);
    QTest::keyClick(inspector, Qt::Key_Up);
    EXPECT_EQ(form.ImageList.Pixel(0, 17, 15), RGB(0, 0, 200));
    EXPECT_TRUE(form.ImageList.Transparent(0, 16, 16));
    EXPECT_EQ(stack().count(), 2) << "a step each";

    inspector->Editor->SetColour({255, 255, 255, 255});
    inspector->Tools->AddOutlineButton->click();
    // The outline takes all eight neighbours of the dot, corners included, and is one pixel thick:
    // x = 19 stays transparent.
    for (int y = 14; y <= 16; ++y)
        for (int x = 16; x <= 18; ++x)
            EXPECT_EQ(form.ImageList.Pixel(0, x, y), x == 17 && y == 15 ? RGB(0, 0, 200) : clWhite) << x << "," << y;
    EXPECT_TRUE(form.ImageList.Transparent(0, 19, 15));
    EXPECT_EQ(form.MenuBar->Undo->text(), "&Undo Add Outline");
}

TEST_F(SlotEditor, TheUndoAndRedoKeysTakeOneStepEachInTheInspectorAndInTheWindow)
{
    // Three separate clicks make three steps, so the stack's index starts at 3.
    for (int x = 0; x < 3; ++x)
        QTest::mouseClick(inspector->Zoom, Qt::LeftButton, {}, Cell(x, 0));
    // The index goes 3, 2, 1, 2, 1, 2, 3. Both redo keys are used, and the row ends where it
    // began, so the second window can run the same presses.
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int index;
    } presses[] = {{Qt::Key_Z, Qt::ControlModifier, 2},
                   {Qt::Key_Z, Qt::ControlModifier, 1},
                   {Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier, 2},
                   {Qt::Key_Z, Qt::ControlModifier, 1},
                   {Qt::Key_Y, Qt::ControlModifier, 2},
                   {Qt::Key_Y, Qt::ControlModifier, 3}};
    const std::pair<QWidget*, const char*> windows[] = {{inspector, "the inspector"}, {&form, "the window"}};
    for (const auto& [window, name] : windows) {
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
        // press() needs a focused widget inside the window under test.
        if (window == &form)
            form.tbNew->setFocus();
        ASSERT_EQ(stack().index(), 3);
        for (const auto& [key, modifiers, index] : presses) {
            // The index is checked after each press: a key handled twice would move it by 2, and a
            // key claimed by two shortcuts would not move it.
            press(key, modifiers);
            EXPECT_EQ(stack().index(), index)
                << QKeySequence(key | modifiers).toString().toStdString() << " in " << name;
        }
    }
    EXPECT_EQ(form.ImageList.Pixel(0, 2, 0), RGB(0, 0, 0)) << "the pencil's black, redone";
}

TEST_F(SlotEditor, CutCopyAndPasteInTheInspectorAreOnItsSlotAndEscapeClosesIt)
{
    form.ImageList.AddMasked(Filled(RGB(200, 0, 0), 32, 32), clFuchsia);
    form.UpdateControls();
    // The inspector shows slot 1 while the window stays on slot 0, so a command that acted on the
    // window's slot would be noticed.
    inspector->ShowSlot(1);
    ASSERT_EQ(form.Keyboard->CurrentSlot(), 0) << "the window's current slot is another";

    // Emptied first, so that an image found afterwards can only come from this copy.
    QGuiApplication::clipboard()->clear();
    press(Qt::Key_C, Qt::ControlModifier);
    // The clipboard owns this object, and the cut below replaces its contents, so the image is
    // checked before that.
    const QMimeData* copied = QGuiApplication::clipboard()->mimeData();
    ASSERT_TRUE(copied && copied->hasImage());
    EXPECT_EQ(qvariant_cast<QImage>(copied->imageData()).pixelColor(16, 16), QColor(200, 0, 0));

    press(Qt::Key_X, Qt::ControlModifier);
    EXPECT_TRUE(form.ImageList.Transparent(1, 16, 16));
    EXPECT_EQ(form.ImageList.Pixel(0, 16, 16), RGB(0, 90, 0)) << "the window's current slot is left";
    EXPECT_EQ(form.MenuBar->Undo->text(), "&Undo Cut");
    press(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(form.ImageList.Pixel(1, 16, 16), RGB(200, 0, 0));
    EXPECT_EQ(form.MenuBar->Undo->text(), "&Undo Paste");
    // The copy adds no step; the cut and the paste make the two.
    EXPECT_EQ(stack().index(), 2) << "one step each";

    press(Qt::Key_Escape);
    EXPECT_FALSE(inspector->isVisible());
    EXPECT_TRUE(form.isVisible());
}

// The window whose keys an object's shortcut is among: a menu's are its menu bar's.
const QWidget* WindowOf(const QObject* object)
{
    // A QMenu is a widget but also a window of its own, so window() on it would return the menu.
    // The climb therefore passes menus by and stops at the first other widget; with none above,
    // the answer is null.
    while (object && (!object->isWidgetType() || qobject_cast<const QMenu*>(object)))
        object = object->parent();
    return object ? static_cast<const QWidget*>(object)->window() : nullptr;
}

// The keys that `window`'s shortcuts, menu titles and buttons answer to.
QStringList KeysOf(const QWidget& window)
{
    // findChildren goes down through every descendant, including those in other windows, so each
    // object is checked for the window it belongs to.
    auto inWindow = [&](const QObject* object) { return WindowOf(object) == &window; };
    QList<QKeySequence> keys;
    for (const QShortcut* shortcut : window.findChildren<QShortcut*>())
        if (inWindow(shortcut))
            keys += shortcut->keys();
    for (const QAction* action : window.findChildren<QAction*>())
        if (inWindow(action))
            keys += action->shortcuts();
    for (const QAbstractButton* button : window.findChildren<QAbstractButton*>())
        if (inWindow(button))
            keys += QKeySequence::mnemonic(button->text());
    for (const QMenu* menu : window.findChildren<QMenu*>())
        if (inWindow(menu))
            keys += QKeySequence::mnemonic(menu->title());
    QStringList names;
    // A text without a mnemonic gives an empty sequence. Kept, it would look like a key that both
    // windows share.
    for (const QKeySequence& key : keys)
        if (!key.isEmpty())
            names += key.toString();
    return names;
}

// Qt gives the inspector, a tool window, the window's shortcuts too, and a key that both have
// does neither there.
TEST_F(SlotEditor, NoKeyOfTheInspectorIsAlsoTheWindowsAndItsButtonsKeysClickThem)
{
    const QStringList window = KeysOf(form);
    // If KeysOf found nothing in the window, the loop below would pass without proving anything;
    // these two known keys rule that out.
    ASSERT_TRUE(window.contains("Ctrl+Z") && window.contains("Alt+S")) << window.join(", ").toStdString();
    for (const QString& key : KeysOf(*inspector))
        EXPECT_FALSE(window.contains(key)) << key.toStdString();

    press(Qt::Key_N, Qt::AltModifier);
    // A button's key clicks it as the mouse would, pressed and then released.
    EXPECT_TRUE(QTest::qWaitFor([&] { return stack().count() == 1; })) << "Snap Near-Key";
    EXPECT_EQ(inspector->NearKeyCount->text(), "Near key: 0");
}

TEST_F(SlotEditor, AStrokeUnderWayWhenTheInspectorClosesIsAStepAndLaterOnesAreTheirOwn)
{
    // No release is ever sent: closing the inspector has to end the stroke and put it on the
    // stack.
    QTest::mousePress(inspector->Zoom, Qt::LeftButton, {}, Cell(1, 1));
    inspector->close();
    EXPECT_EQ(stack().count(), 1);
    EXPECT_FALSE(form.Commands.Document().InStep());
    form.bnClear->click();
    EXPECT_EQ(stack().count(), 2) << "the next command is a step of its own";
}

// A slot emptied under the inspector, which is neither filled nor the next free one, takes no edit:
// its tools are off, and a note says so and names the slot they edit.
TEST_F(SlotEditor, ASlotEmptiedUnderTheInspectorTurnsItsToolsOffWithANote)
{
    // The file holds a single icon, so loading it leaves slot 0 filled and slot 1 as the next free
    // one.
    TempDir dir;
    Filled(RGB(0, 0, 200), 32, 32).SaveToFile(dir / "one.bmp");
    // Both icons are added in one Run and so make one step: a single undo takes slots 1 and 2 away
    // together.
    form.Commands.Run([&] {
        form.ImageList.AddMasked(Filled(RGB(200, 0, 0), 32, 32), clFuchsia);
        form.ImageList.AddMasked(Filled(RGB(0, 200, 0), 32, 32), clFuchsia);
    });
    form.UpdateControls();
    inspector->ShowSlot(2);
    // Each case empties slot 2 with `empty` and must restore all three slots with `back`, because
    // the next case starts from there.
    struct Case {
        const char* name;
        std::function<void()> empty;
        std::function<void()> back;
        const char* nextFree;
    };
    const Case cases[] = {
        {"Clear", [&] { form.bnClear->click(); }, [&] { stack().undo(); }, "0: New"},
        {"an Undo", [&] { stack().undo(); }, [&] { stack().redo(); }, "1: Open"},
        {"a Load of a shorter skin",
         [&] {
             // The answer is queued before the click, since the click opens the file dialog and
             // uses it.
             dialogs.choose((dir / "one.bmp").string());
             form.bnLoad->click();
         },
         [&] { stack().undo(); }, "1: Open"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(inspector->Tools->isEnabled());
        c.empty();
        EXPECT_EQ(inspector->Slot(), 2);
        EXPECT_FALSE(inspector->Tools->isEnabled());
        EXPECT_FALSE(inspector->Zoom->isEnabled());
        EXPECT_EQ(inspector->EditNote->text().toStdString(),
                  std::string("The slot is empty: the tools edit a filled slot or the next free one, ") + c.nextFree +
                      ".");
        // The index is compared and not the count: after the undo, the undone step is still on the
        // stack, and a stroke would replace it and leave the count at 1.
        const int steps = stack().index();
        QTest::mousePress(inspector->Zoom, Qt::LeftButton, {}, Cell(4, 4));
        QTest::mouseRelease(inspector->Zoom, Qt::LeftButton, {}, Cell(4, 4));
        EXPECT_EQ(stack().index(), steps) << "no stroke";

        c.back();
        EXPECT_TRUE(inspector->Tools->isEnabled());
        EXPECT_TRUE(inspector->Zoom->isEnabled());
        EXPECT_EQ(inspector->EditNote->text(), "");
    }
    EXPECT_TRUE(dialogs.messages.empty());
}

}  // namespace
