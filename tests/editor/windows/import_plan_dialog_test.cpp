/*
 * Builds import plans from in-memory pictures, opens the dialog on them and checks both what its
 * table shows and what its plan becomes. A choice in a combo box goes into the dialog's own plan,
 * and from there back into the other rows and the note, so the tests read Plan() and the widgets
 * after each choice. No picture file is read: the paths only supply names, and a failed read is
 * played by an empty artwork with an error text.
 */
#include "model/import_plan.h"
#include "windows/import_plan_dialog.h"

#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QTableWidget>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// One flat opaque colour, so that a test can find the icon again by that colour in a grab of the
// screen.
TArtwork Solid(int width, int height)
{
    TRgbaPicture picture(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            picture.SetPixel(x, y, {200, 30, 30, 255});
    return {picture, false};
}

// Null when the cell holds no combo box, which the tests read as "nothing to choose here".
QComboBox* Combo(TImportPlanDialog& dialog, int row, int column)
{
    return qobject_cast<QComboBox*>(dialog.Table->cellWidget(row, column));
}

TEST(ImportPlanDialog, ShowsEachFilesSlotAndFitAndSwapsSlots)
{
    // The slots do not simply follow the order of the list: the first file gets slot 1, while the
    // other two take 0 and 2.
    const TImportPlan plan = PlanImport({"/art/open-22.png", "/art/bookmark-64.png", "/art/plain.png"},
                                        {Solid(22, 22), Solid(64, 64), Solid(32, 32)}, 0, 0);
    TImportPlanDialog dialog(plan, TArtworkSettings {});
    ASSERT_EQ(dialog.Table->rowCount(), 3);
    EXPECT_EQ(dialog.Table->item(0, 1)->text(), "open-22.png");
    EXPECT_EQ(Combo(dialog, 0, 2)->currentText(), "1: Open");
    EXPECT_EQ(Combo(dialog, 1, 2)->currentText(), "0: New");
    EXPECT_EQ(Combo(dialog, 2, 2)->currentText(), "2: Favorites");
    // The fit is a choice only for a picture of another size; centring only for one that fits.
    ASSERT_NE(Combo(dialog, 0, 3), nullptr);
    EXPECT_EQ(Combo(dialog, 0, 3)->count(), 2);
    EXPECT_EQ(Combo(dialog, 0, 3)->currentText(), "Centre at 22 \xC3\x97 22");
    ASSERT_NE(Combo(dialog, 1, 3), nullptr);
    EXPECT_EQ(Combo(dialog, 1, 3)->count(), 1);
    EXPECT_EQ(Combo(dialog, 2, 3), nullptr);
    EXPECT_FALSE(dialog.Table->item(0, 0)->icon().isNull());
    EXPECT_TRUE(dialog.Note->isHidden());

    // The bookmark into Favorites swaps it with plain.png; Exit for plain.png leaves a gap.
    QComboBox* bookmark = Combo(dialog, 1, 2);
    // QComboBox emits activated only for a choice by the user, not for an index set in code, so
    // the test emits it itself. findData looks the entry up by slot number, wherever it stands in
    // the list.
    emit bookmark->activated(bookmark->findData(2));
    EXPECT_EQ(dialog.Plan().files[1].slot, 2);
    EXPECT_EQ(dialog.Plan().files[2].slot, 0);
    EXPECT_EQ(Combo(dialog, 2, 2)->currentText(), "0: New");
    QComboBox* plain = Combo(dialog, 2, 2);
    // The files now hold slots 1, 2 and 17, so 0 and 3 to 16 are the gaps that the note has to
    // name.
    emit plain->activated(plain->findData(17));
    EXPECT_FALSE(dialog.Note->isHidden());
    EXPECT_EQ(dialog.Note->text().toStdString(), "Slots 0 and 3 to 16 stay empty, so that plain.png reaches Exit.");
    QComboBox* fit = Combo(dialog, 0, 3);
    emit fit->activated(fit->findData(int(TFit::Scale)));
    EXPECT_EQ(dialog.Plan().files[0].fit, TFit::Scale);
}

// A file that could not be read is shown refused with its reason, and takes no slot.
TEST(ImportPlanDialog, AFileThatCouldNotBeReadIsShownRefused)
{
    const TImportPlan plan = PlanImport({"/art/bad.png", "/art/good.png"}, {TArtwork {}, Solid(32, 32)}, 0, 0,
                                        {"PNG image is not valid: the file is cut short", ""});
    EXPECT_EQ(plan.files[0].slot, kNoSlot);
    EXPECT_EQ(plan.files[1].slot, 0) << "the file read takes the first slot";
    TImportPlanDialog dialog(plan, TArtworkSettings {});
    EXPECT_EQ(Combo(dialog, 0, 2), nullptr) << "no slot to choose";
    EXPECT_EQ(dialog.Table->item(0, 2)->text(), "Refused");
    EXPECT_EQ(dialog.Table->item(0, 3)->text(), "PNG image is not valid: the file is cut short");
    EXPECT_EQ(dialog.Note->text().toStdString(),
              "bad.png is not imported: PNG image is not valid: the file is cut short.");
    QComboBox* good = Combo(dialog, 1, 2);
    // The refused file must stay without a slot when another row is changed.
    emit good->activated(good->findData(5));
    EXPECT_EQ(dialog.Plan().files[0].slot, kNoSlot);
    EXPECT_EQ(dialog.Plan().files[1].slot, 5);
}

// The Icon column holds each icon whole: the widest run of its colour in any row of the cell is
// the icon's width.
TEST(ImportPlanDialog, TheIconColumnShowsTheWholeIcon)
{
    const TImportPlan plan = PlanImport({"/art/new.png", "/art/open.png"}, {Solid(32, 32), Solid(32, 32)}, 0, 0);
    TImportPlanDialog dialog(plan, TArtworkSettings {});
    dialog.show();
    // visualRect answers in the viewport's coordinates, so the grab below is taken from the
    // viewport and not from the table.
    const QRect cell = dialog.Table->visualRect(dialog.Table->model()->index(0, 0));
    const QImage shown = dialog.Table->viewport()->grab(cell).toImage();
    int widest = 0;
    for (int y = 0; y < shown.height(); ++y) {
        int run = 0;
        for (int x = 0; x < shown.width(); ++x) {
            // A pixel of another colour sets the run back to 0, so an icon cut off at the cell's
            // edge would give fewer than 32.
            run = shown.pixelColor(x, y) == QColor(200, 30, 30) ? run + 1 : 0;
            widest = std::max(widest, run);
        }
    }
    EXPECT_EQ(widest, 32) << "the cell is " << cell.width() << " wide";
}

}  // namespace
