/*
 * Pins down what the main window looks like when it opens: title, captions, slot numbering, fixed
 * size and the place of each control. The first test reads properties and needs no visible window;
 * the second shows the form, because visibility and final geometry depend on it. Both reach the
 * slot buttons through SlotButtons(), whose order is the slot order, and through the form's named
 * members.
 */
#include "app_info.h"
#include "FormMain.h"
#include "skin_strip.h"

#include "scripted_dialogs.h"

#include <QApplication>

#include <gtest/gtest.h>

namespace {

// A caption as the button shows it: the ampersand only marks the mnemonic.
std::string Caption(const QAbstractButton* button)
{
    // remove() edits the string in place, so it works on a copy and the button keeps its mnemonic.
    return QString(button->text()).remove('&').toStdString();
}

// The widget has to be a descendant of the window, as mapTo() requires.
QRect InWindow(const QWidget* widget, const QWidget* window)
{
    return QRect(widget->mapTo(window, QPoint(0, 0)), widget->size());
}

TEST(Window, NamesAndCaptions)
{
    ScriptedDialogs dialogs;
    TMainForm form(dialogs);
    EXPECT_EQ(form.windowTitle().toStdString(), kApplicationTitle);
    // The archiver's toolbar, as its users read it, left to right and row by row.
    const char* const toolbar[][2] = {
        {"tbNew", "New"},
        {"tbOpen", "Open"},
        {"tbFavorites", "Favorites"},
        {"tbProperties", "Properties"},
        {"tbPrint", "Print"},
        {"tbMail", "E-Mail"},
        {"tbAdd", "Add"},
        {"tbExtract", "Extract"},
        {"tbDelete", "Delete"},
        {"tbView", "View"},
        {"tbScan", "Virus Scan"},
        {"tbTest", "Test"},
        {"tbMakeExe", "Make Exe"},
        {"tbCheckOut", "CheckOut"},
        {"tbInstall", "Install"},
        {"tbSplit", "Split"},
        {"tbHelp", "Help"},
        {"tbExit", "Exit"},
    };
    // Fatal, because the loop uses the table's length to index the buttons.
    ASSERT_EQ(std::size(toolbar), form.SlotButtons().size());
    for (std::size_t slot = 0; slot < std::size(toolbar); ++slot) {
        const TToolButton* button = form.SlotButtons()[slot];
        EXPECT_EQ(button->objectName().toStdString(), toolbar[slot][0]);
        EXPECT_EQ(button->text().toStdString(), toolbar[slot][1]);
        // Position, tag and image index are one number: the button at position 7 shows image 7.
        // Reordering the buttons without renumbering them breaks this.
        EXPECT_EQ(button->Tag(), int(slot));
        EXPECT_EQ(button->ImageIndex(), int(slot));
        EXPECT_EQ(button->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
    }
    // The named member and the list entry must be the same object, not just two buttons with equal
    // captions.
    EXPECT_EQ(form.tbMail, form.SlotButtons()[5]);
    EXPECT_EQ(Caption(form.sbAdd), "Add");
    EXPECT_EQ(Caption(form.sbSave), "Save");
    EXPECT_EQ(Caption(form.bnClear), "Clear");
    EXPECT_EQ(Caption(form.bnLoad), "Load");
    EXPECT_EQ(Caption(form.bnSave), "Save");
    EXPECT_EQ(Caption(form.bnExit), "Close");
    EXPECT_EQ(form.ImageList.Width(), 32);
    EXPECT_EQ(form.ImageList.Height(), 32);
    EXPECT_EQ(form.ImageList.Count(), 0);
}

TEST(Window, EveryControlIsInViewAndNoneOverlaps)
{
    ScriptedDialogs dialogs;
    TMainForm form(dialogs);
    form.show();
    // Equal minimum and maximum sizes are how Qt expresses a window that can't be resized.
    EXPECT_EQ(form.minimumSize(), form.maximumSize()) << "fixed size";
    const QRect client = form.rect();

    std::vector<QWidget*> controls(form.SlotButtons().begin(), form.SlotButtons().end());
    for (QWidget* widget : std::initializer_list<QWidget*> {form.sbAdd, form.sbSave, form.bnClear, form.bnLoad,
                                                            form.bnSave, form.bnExit, form.lbHomePage})
        controls.push_back(widget);
    for (std::size_t i = 0; i < controls.size(); ++i) {
        const QRect place = InWindow(controls[i], &form);
        EXPECT_TRUE(client.contains(place)) << controls[i]->objectName().toStdString();
        EXPECT_TRUE(controls[i]->isVisible()) << controls[i]->objectName().toStdString();
        // Stopping at i compares each pair once: 18 slots and 7 other controls give 300 pairs.
        // Neighbours that merely touch don't count as intersecting.
        for (std::size_t j = 0; j < i; ++j)
            EXPECT_FALSE(place.intersects(InWindow(controls[j], &form)))
                << controls[i]->objectName().toStdString() << " overlaps " << controls[j]->objectName().toStdString();
    }
    // Three rows of six: the rows break after "E-Mail" and "Test".
    EXPECT_EQ(InWindow(form.tbAdd, &form).left(), InWindow(form.tbNew, &form).left());
    // Add is slot 6 and Make Exe slot 12, the first of their rows; E-Mail is slot 5 and Exit slot
    // 17, the last of theirs.
    EXPECT_GT(InWindow(form.tbAdd, &form).top(), InWindow(form.tbMail, &form).top());
    EXPECT_EQ(InWindow(form.tbMakeExe, &form).left(), InWindow(form.tbNew, &form).left());
    EXPECT_EQ(InWindow(form.tbExit, &form).top(), InWindow(form.tbMakeExe, &form).top());
    EXPECT_EQ(form.tbNew->size(), QSize(80, 60));
}

}  // namespace
