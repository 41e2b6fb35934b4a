/*
 * Checks the inspector window, which shows one slot's key colour findings, marks them on a zoomed
 * icon and offers to mend them. The fixture fills slot 0 with plain green and slot 1 with a halo,
 * then opens the inspector on slot 1. Tests act through its buttons, the form's menu, the undo
 * stack or the image list, and then read the labels and pixels to see that the window has
 * followed. The form stays hidden except where a test shows it.
 */
#include "doctor/key_colour_doctor.h"
#include "FormMain.h"
#include "skin_strip.h"
#include "widgets/menu_bar.h"
#include "windows/doctor_window.h"

#include "pictures.h"
#include "scripted_dialogs.h"

#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// A blue square in a ring blended half with the key: 84 fringe pixels, starting at (5, 5).
TBitmap Halo()
{
    TBitmap icon = Filled(clFuchsia, 32, 32);
    icon.SetBrushColor(RGB(128, 0, 255));
    icon.FillRect({5, 5, 27, 27});
    icon.SetBrushColor(RGB(0, 0, 255));
    // Right and bottom edges are excluded, so the ring is 22 × 22 less 20 × 20, or 484 - 400 = 84
    // pixels.
    icon.FillRect({6, 6, 26, 26});
    return icon;
}

// Reads the label's own pixmap instead of grabbing the widget, so alignment and margins don't
// shift the coordinates.
QColor PixelOf(const QLabel* label, int x, int y)
{
    return label->pixmap().toImage().pixelColor(x, y);
}

class Inspector : public ::testing::Test {
protected:
    void SetUp() override
    {
        TBitmap skin = Filled(RGB(0, 90, 0), 64, 32);
        const TBitmap halo = Halo();
        // The halo goes into the right half of the strip, which AddMasked() cuts off as slot 1.
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x)
                skin.SetPixel(32 + x, y, halo.Pixel(x, y));
        form.ImageList.AddMasked(skin, clFuchsia);
        form.UpdateControls();
        inspector = OpenInspector(form, form.Commands, 1);
        ASSERT_EQ(form.findChild<TInspector*>(), inspector);
    }

    // The form keeps using the dialogs, so they are declared first and destroyed last.
    ScriptedDialogs dialogs;
    TMainForm form {dialogs};
    // Not owned here: the inspector is found among the form's children, and Qt deletes those with
    // their parent.
    TInspector* inspector = nullptr;
};

TEST_F(Inspector, ShowsTheSlotsFindingsAndMarksThem)
{
    EXPECT_EQ(inspector->Slot(), 1);
    EXPECT_EQ(inspector->FringeCount->text(), "Fringe: 84");
    EXPECT_EQ(inspector->NearKeyCount->text(), "Near key: 0");
    EXPECT_EQ(inspector->HoleCount->text(), "Holes: 0 (0 pixels)");
    EXPECT_TRUE(inspector->DefringeButton->isEnabled());
    EXPECT_FALSE(inspector->SnapButton->isEnabled());
    // The fringe pixel at (5, 5) has its mark on the edge of its 8 × 8 cell; the pixel inside
    // shows the icon's own colour.
    const QImage zoom = inspector->Zoom->grab().toImage();
    // The cell starts at 5 × 8 = 40, so (41, 44) is one pixel in from its left edge and halfway
    // down. The next point, (100, 100), is the middle of cell (12, 12), away from such a mark.
    EXPECT_EQ(zoom.pixelColor(5 * 8 + 1, 5 * 8 + 4), QColor(255, 140, 0));
    EXPECT_EQ(zoom.pixelColor(12 * 8 + 4, 12 * 8 + 4), QColor(0, 0, 255));

    inspector->ShowSlot(0);
    EXPECT_EQ(inspector->FringeCount->text(), "Fringe: 0");
    // The skin has two icons, so slot 5 is empty; the window has to accept such a slot and say so.
    inspector->ShowSlot(5);
    EXPECT_EQ(inspector->HoleCount->text(), "Holes: 0 (0 pixels) \u2014 the slot is empty");
}

TEST_F(Inspector, DefringeIsOneUndoStepAndTheWindowFollowsTheList)
{
    const auto before = form.ImageList.Contents();
    // Mending 84 pixels must raise the index by exactly one, so that a single undo takes the whole
    // repair back.
    const int steps = form.Commands.Document().Stack().index();
    inspector->DefringeButton->click();
    EXPECT_EQ(form.Commands.Document().Stack().index(), steps + 1);
    EXPECT_EQ(inspector->FringeCount->text(), "Fringe: 0");
    // Inspects the list directly, so a label that was reset without the icon being mended would
    // not pass.
    EXPECT_TRUE(InspectIcon(form.ImageList, 1).fringe.empty());
    EXPECT_EQ(form.ImageList.Pixel(0, 5, 5), RGB(0, 90, 0)) << "the other slot is untouched";
    form.Commands.Document().Stack().undo();
    EXPECT_EQ(form.ImageList.Contents(), before);
    // The label is back at 84 without another ShowSlot(), so the window reacts to changes in the
    // list.
    EXPECT_EQ(inspector->FringeCount->text(), "Fringe: 84");

    TBitmap dotted = Filled(RGB(0, 90, 0), 32, 32);
    dotted.SetPixel(9, 9, RGB(252, 3, 252));
    // Deleting and inserting at the same index leaves the halo in slot 1.
    form.ImageList.Delete(0);
    form.ImageList.InsertMasked(0, dotted, clFuchsia);
    inspector->ShowSlot(0);
    EXPECT_EQ(inspector->NearKeyCount->text(), "Near key: 1");
    inspector->SnapButton->click();
    EXPECT_TRUE(form.ImageList.Transparent(0, 9, 9));
    // The dot missed the key by 3 in each channel. Once snapped it is a transparent pixel enclosed
    // by green, which then counts as a hole.
    EXPECT_EQ(inspector->HoleCount->text(), "Holes: 1 (1 pixel)");
}

TEST_F(Inspector, TheBackgroundAppliesToTheInspectorAndTheToolbar)
{
    struct Case {
        const char* name;
        std::function<void()> choose;
        QColor corner;  // of the strip preview
        QColor square;  // at (8, 0)
        QAction* checked;
        TPreviewBackground look;
    };
    // The answer for the third case, the one whose menu item asks for a colour; the list of titles
    // after the loop shows that it was asked for once.
    dialogs.colors.push_back(RGB(10, 100, 200));
    // The lambdas delay the menu choice until the loop runs it, so each background is checked
    // before the next replaces it.
    const Case cases[] = {
        {"dark", [&] { form.MenuBar->DarkBackground->trigger(); }, QColor(32, 32, 32), QColor(32, 32, 32),
         form.MenuBar->DarkBackground, TPreviewBackground::Dark()},
        {"checker", [&] { form.MenuBar->CheckerBackground->trigger(); }, QColor(255, 255, 255), QColor(204, 204, 204),
         form.MenuBar->CheckerBackground, TPreviewBackground::Checker()},
        {"a colour", [&] { form.MenuBar->ColourBackground->trigger(); }, QColor(10, 100, 200), QColor(10, 100, 200),
         form.MenuBar->ColourBackground, TPreviewBackground::Solid(RGB(10, 100, 200))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.choose();
        EXPECT_EQ(PixelOf(inspector->StripAt1, 0, 0), c.corner);
        // Two points eight pixels apart tell a checker, 255 against 204, from a solid colour,
        // which is the same at both.
        EXPECT_EQ(PixelOf(inspector->StripAt1, 8, 0), c.square);
        EXPECT_EQ(PixelOf(inspector->StripAt2, 0, 0), c.corner);
        EXPECT_TRUE(form.ToolBar->autoFillBackground());
        // Right of the slot buttons, the toolbar shows the background itself.
        const QPoint spot(form.ToolBar->width() - 10, 70);
        // The expected colour is computed at the toolbar's own coordinates, so for the checker the
        // position of the squares is tested too.
        const TColor expected = c.look.At(spot.x(), spot.y());
        EXPECT_EQ(form.ToolBar->grab().toImage().pixelColor(spot),
                  QColor(GetRValue(expected), GetGValue(expected), GetBValue(expected)));
        EXPECT_TRUE(c.checked->isChecked());
    }
    EXPECT_EQ(dialogs.colorTitles, (std::vector<std::string> {"Preview Background"}));
    // Dark text would vanish on dark: the captions turn light.
    form.MenuBar->DarkBackground->trigger();
    // QColor's lightness runs from 0 to 255; the wide limits here and below leave the exact shades
    // free.
    EXPECT_GT(form.ToolBar->palette().color(QPalette::ButtonText).lightness(), 200);
    // Light is the archiver's face again, whatever the desktop's palette.
    form.MenuBar->LightBackground->trigger();
    EXPECT_EQ(PixelOf(inspector->StripAt1, 0, 0), QColor(240, 240, 240));
    EXPECT_EQ(form.ToolBar->grab().toImage().pixelColor(form.ToolBar->width() - 10, 70), QColor(240, 240, 240));
    EXPECT_LT(form.ToolBar->palette().color(QPalette::ButtonText).lightness(), 50);
    EXPECT_EQ(form.Commands.PreviewBackground().kind, TPreviewBackground::TKind::Light);
}

TEST_F(Inspector, TooltipsSayWhatIsFound)
{
    EXPECT_EQ(form.tbOpen->toolTip(), QString("Slot 1: Open \u2014 84 fringe pixels"));
    EXPECT_EQ(form.tbNew->toolTip(), "Slot 0: New");
    // Slot 2 is empty and slot 0 has no findings, so both tooltips end after the caption.
    EXPECT_EQ(form.tbFavorites->toolTip(), "Slot 2: Favorites");
}

TEST_F(Inspector, EscapeClosesItAndItFitsTheScreen)
{
    ASSERT_TRUE(inspector->isVisible());
    // The available geometry leaves out areas the desktop reserves, such as a taskbar.
    const QRect screen = inspector->screen()->availableGeometry();
    EXPECT_LE(inspector->width(), screen.width());
    EXPECT_LE(inspector->height(), screen.height());
    ASSERT_TRUE(QTest::qWaitForWindowActive(inspector)) << "opened active, so that the keyboard reaches it";
    QTest::keyClick(inspector, Qt::Key_Escape);
    EXPECT_FALSE(inspector->isVisible());
}

TEST_F(Inspector, ItClosesWithTheMainWindow)
{
    // The fixture opens the inspector over a hidden form, so the form is shown before it is
    // closed.
    form.show();
    ASSERT_TRUE(inspector->isVisible());
    form.close();  // nothing unsaved: no question
    EXPECT_FALSE(inspector->isVisible());
}

}  // namespace
