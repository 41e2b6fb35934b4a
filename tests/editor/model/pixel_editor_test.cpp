/*
 * Drives the pixel editor with presses, drags and releases, then reads the outcome in three
 * places: the source picture with its alpha, the toolbar icon derived from it, and the undo stack.
 * The editor writes through the skin commands, so the tests see its work through the same object
 * that owns the document and its history. A stroke shows in the picture at once but becomes an
 * undo step only when it ends. The fixture clears the stack after drawing its picture, so step
 * counts start from nothing.
 */
#include "model/pixel_editor.h"

#include "model/skin_commands.h"
#include "skin_strip.h"

#include "pictures.h"
#include "scripted_dialogs.h"

#include <gtest/gtest.h>

namespace {

using TTool = TPixelEditor::TTool;

// Alpha 128 tells the two pictures apart: the source must keep it as it is, while the icon holds
// the colour matted.
constexpr TRgba kHalfRed {255, 0, 0, 128};
constexpr TRgba kBlue {0, 0, 255, 255};
constexpr TRgba kMarker {0, 200, 0, 255};

// The tools over a slot list of their own, without the window; slot 0 holds a blue square on a
// clear ground, its middle left open, and an opaque marker that shows which way it turned.
class PixelEditor : public ::testing::Test {
protected:
    PixelEditor()
    {
        commands.EditSlot(0,
                          [](TRgbaPicture& source) {
                              for (int y = 8; y < 24; ++y)
                                  for (int x = 8; x < 24; ++x)
                                      if (x < 12 || x >= 20 || y < 12 || y >= 20)
                                          source.SetPixel(x, y, kBlue);
                              source.SetPixel(2, 5, kMarker);
                          },
                          {});
        // Drops the step that drew the picture but keeps the pixels, so a count of 1 later means
        // exactly one step by the editor.
        stack().clear();
        editor.SetSlot(0);
    }

    QUndoStack& stack() { return commands.Document().Stack(); }
    const TRgbaPicture& source() const { return commands.Skin().Source(0); }
    bool transparentInIcon(int x, int y) const { return commands.Skin().Icons().Transparent(0, x, y); }

    // The order matters: commands is built from list and dialogs, and editor from commands, so
    // each must be declared after what it is given.
    ScriptedDialogs dialogs;
    TImageList list {kIconSize, kIconSize};
    TSkinCommands commands {list, dialogs};
    TPixelEditor editor {commands, dialogs};
};

TEST_F(PixelEditor, AStrokeFromPressToReleaseIsOneNamedStepWhoseIconFollowsAsItIsDrawn)
{
    editor.SetColour(kHalfRed);
    int changes = 0;
    QObject::connect(&commands, &TSkinCommands::skinChanged, [&] { ++changes; });
    editor.Press({0, 0});
    EXPECT_FALSE(transparentInIcon(0, 0)) << "the toolbar shows the pixel before the release";
    editor.Drag({5, 0});
    editor.Drag({5, 3});
    // One signal for the press and one for each drag, however many pixels a drag covers.
    EXPECT_EQ(changes, 3);
    EXPECT_EQ(stack().count(), 0) << "a stroke under way is no step yet";
    editor.Release();
    ASSERT_EQ(stack().count(), 1);
    EXPECT_EQ(stack().undoText(), "Pencil");
    // The mouse reported only (0, 0), (5, 0) and (5, 3); (3, 0) and (5, 2) prove that the gaps
    // between reports are drawn too.
    for (TPoint point : std::vector<TPoint> {{0, 0}, {3, 0}, {5, 0}, {5, 2}, {5, 3}})
        EXPECT_EQ(source().Pixel(point.x, point.y), kHalfRed) << point.x << "," << point.y;
    // Half alpha passes the default threshold, matted on the toolbar's face.
    EXPECT_EQ(commands.Skin().Icons().Pixel(0, 3, 0), CompositeOverMatte(kHalfRed, clBtnFace));

    stack().undo();
    EXPECT_EQ(source().Pixel(3, 0), TRgba {});
    EXPECT_TRUE(transparentInIcon(0, 0));
}

TEST_F(PixelEditor, EachToolAndCommandIsOneStepNamedForIt)
{
    struct Case {
        const char* name;
        std::function<void()> use;
        // A pixel whose value differs before and after the use, so a tool that does nothing fails.
        TPoint changed;
        TRgba after;
    };
    // The marker at (2, 5) gives the turned positions, with 31 as the last column and row:
    // mirrored it lands on (31 - 2, 5) = (29, 5) or (2, 31 - 5) = (2, 26), clockwise on (31 - 5,
    // 2) = (26, 2), anticlockwise on (5, 31 - 2) = (5, 29). The outline is checked at (7, 7),
    // which touches the square only by its corner (8, 8). Moving left by one empties the square's
    // last column, x = 23.
    const Case cases[] = {
        {"Eraser",
         [&] {
             editor.SetTool(TTool::Eraser);
             editor.Press({8, 8});
             editor.Release();
         },
         {8, 8},
         {}},
        {"Fill",
         [&] {
             // Fill and Replace Colour finish on the press, so their step is there without a
             // release.
             editor.SetTool(TTool::Fill);
             editor.Press({15, 15});
         },
         {12, 12},
         kHalfRed},
        {"Line",
         [&] {
             editor.SetTool(TTool::Line);
             editor.Press({0, 30});
             editor.Drag({31, 0});
             editor.Drag({4, 30});
             editor.Release();
         },
         {2, 30},
         kHalfRed},
        {"Replace Colour",
         [&] {
             editor.SetTool(TTool::ReplaceColour);
             editor.Press({9, 9});
         },
         {23, 23},
         kHalfRed},
        {"Add Outline", [&] { editor.AddOutline(); }, {7, 7}, kHalfRed},
        {"Mirror Horizontally", [&] { editor.MirrorHorizontally(); }, {29, 5}, kMarker},
        {"Mirror Vertically", [&] { editor.MirrorVertically(); }, {2, 26}, kMarker},
        {"Rotate Clockwise", [&] { editor.RotateClockwise(); }, {26, 2}, kMarker},
        {"Rotate Anticlockwise", [&] { editor.RotateAnticlockwise(); }, {5, 29}, kMarker},
        {"Move", [&] { editor.MoveBy(-1, 0); }, {23, 8}, {}},
    };
    editor.SetColour(kHalfRed);
    for (const Case& use : cases) {
        const TRgbaPicture before = source();
        use.use();
        EXPECT_EQ(source().Pixel(use.changed.x, use.changed.y), use.after) << use.name;
        ASSERT_EQ(stack().count(), 1) << use.name;
        EXPECT_EQ(stack().undoText(), use.name);
        stack().undo();
        EXPECT_EQ(source(), before) << use.name;
        // An undone step still counts in a QUndoStack; left there, it would satisfy the count
        // check for a next tool that pushed nothing.
        stack().clear();
    }
    // The line ended where the mouse was let go, not where it passed.
    editor.SetTool(TTool::Line);
    editor.Press({0, 30});
    editor.Drag({31, 0});
    editor.Drag({4, 30});
    editor.Release();
    EXPECT_EQ(source().Pixel(31, 0), TRgba {});
    // (16, 15) lies on the way from (0, 30) to (31, 0), so it would stay coloured if the earlier
    // preview were not taken back.
    EXPECT_EQ(source().Pixel(16, 15), TRgba {});
}

TEST_F(PixelEditor, ThePickerTakesThePixelWithItsAlphaAndGoesBackToTheToolBefore)
{
    editor.SetColour(kHalfRed);
    editor.Press({1, 1});
    editor.Release();
    stack().clear();
    // A colour other than the pixel's, or the pick could not be seen to change anything.
    editor.SetColour(kBlue);
    editor.SetTool(TTool::Fill);
    editor.SetTool(TTool::Picker);
    editor.Press({1, 1});
    EXPECT_EQ(editor.Colour(), kHalfRed);
    EXPECT_EQ(editor.Tool(), TTool::Fill);
    EXPECT_EQ(stack().count(), 0) << "picking changes no pixel";
}

TEST_F(PixelEditor, TheColourDialogStartsFromTheColourAndKeepsTheAlphaChosen)
{
    // Only one answer is queued, so the second dialog has none to give.
    dialogs.rgbaColours.push_back(kHalfRed);
    editor.ChooseColour();
    EXPECT_EQ(editor.Colour(), kHalfRed);
    editor.ChooseColour();  // cancelled
    EXPECT_EQ(editor.Colour(), kHalfRed);
}

TEST_F(PixelEditor, TheNextFreeSlotTakesAStrokeAndASlotBeyondTakesNothing)
{
    editor.SetSlot(1);
    editor.SetTool(TTool::Eraser);
    editor.Press({0, 0});
    editor.Release();
    EXPECT_EQ(commands.Skin().Count(), 1) << "nothing to erase in a slot that is not there";
    editor.SetTool(TTool::Pencil);
    editor.Press({0, 0});
    editor.Release();
    ASSERT_EQ(commands.Skin().Count(), 2);
    EXPECT_EQ(commands.Skin().Source(1).Pixel(0, 0), editor.Colour());
    stack().undo();
    EXPECT_EQ(commands.Skin().Count(), 1);
    stack().clear();

    // With one icon in the skin, slot 1 is the next free one; slot 3 would leave a gap.
    editor.SetSlot(3);
    EXPECT_FALSE(editor.Editable());
    editor.Press({0, 0});
    editor.Release();
    editor.RotateClockwise();
    EXPECT_EQ(commands.Skin().Count(), 1);
    EXPECT_EQ(stack().count(), 0);
}

TEST_F(PixelEditor, UndoInTheMiddleOfAStrokeEndsItFirst)
{
    editor.Press({0, 0});
    editor.Drag({2, 0});
    editor.Undo();
    EXPECT_FALSE(editor.Stroking());
    EXPECT_EQ(source().Pixel(1, 0), TRgba {});
    editor.Redo();
    // Redo brings the stroke back, so Undo had made it a step before undoing it, not thrown it
    // away.
    EXPECT_EQ(source().Pixel(1, 0), editor.Colour());
}

}  // namespace
