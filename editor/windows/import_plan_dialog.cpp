/*
 * Shows an import plan as a table and lets the user change each accepted file's slot and, where
 * its size calls for it, how it is fitted. The dialog changes only its own copy of the plan: a
 * choice in a list goes to ChooseSlot or ChooseFit, which update the copy and redraw from it. The
 * caller reads the result through Plan() and needs the dialog's result too, as Cancel does not
 * undo the choices.
 */
#include "windows/import_plan_dialog.h"

#include "seam/qt_conversions.h"
#include "skin_strip.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

const char* const kTimes = "\xC3\x97";  // ×

QString SizeText(int width, int height)
{
    return QString("%1 %2 %3").arg(width).arg(QString::fromUtf8(kTimes)).arg(height);
}

}  // namespace

TImportPlanDialog::TImportPlanDialog(const TImportPlan& plan, const TArtworkSettings& settings, QWidget* parent)
    : QDialog(parent), plan_(plan), settings_(settings)
{
    setWindowTitle("Import Plan");
    // Row n stands for file n of the plan throughout, and the lists' handlers keep their row
    // number, so the rows must not be sorted or moved.
    Table = new QTableWidget(int(plan_.files.size()), 4, this);
    Table->setObjectName("plan");
    Table->setHorizontalHeaderLabels({"Icon", "File", "Slot", "Size"});
    Table->verticalHeader()->hide();
    Table->setSelectionMode(QAbstractItemView::NoSelection);
    Table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Table->setIconSize(QSize(kIconSize, kIconSize));
    for (int row = 0; row < Table->rowCount(); ++row) {
        const TPlannedFile& file = plan_.files[std::size_t(row)];
        // ShowRow sets the icon on this item, and item() would return null had none been placed
        // here.
        Table->setItem(row, kIcon, new QTableWidgetItem);
        auto* name = new QTableWidgetItem(QFileInfo(ToQString(file.fileName)).fileName());
        name->setToolTip(ToQString(file.fileName));
        Table->setItem(row, kFile, name);
        // A refused file gets plain text in place of both lists, so ShowRow has to leave before it
        // looks for them.
        if (!file.refused.empty()) {
            Table->setItem(row, kSlot, new QTableWidgetItem("Refused"));
            auto* reason = new QTableWidgetItem(ToQString(file.refused));
            reason->setToolTip(reason->text());
            Table->setItem(row, kFit, reason);
            continue;
        }

        auto* slotList = new QComboBox(Table);
        slotList->setAccessibleName(QString("Slot for %1").arg(name->text()));
        // Each entry carries its slot number as data. Choices and lookups go by that data, not by
        // the entry's position, which "no slot" at the top shifts.
        slotList->addItem(ToQString(SlotLabel(kNoSlot)), kNoSlot);
        for (const TSlot& slot : kSlots)
            slotList->addItem(ToQString(SlotLabel(slot.number)), slot.number);
        // QComboBox sends activated only for a choice by the user, so ShowRow can set the current
        // entry without starting another ChooseSlot.
        connect(slotList, &QComboBox::activated, this,
                [this, row, slotList](int index) { ChooseSlot(row, slotList->itemData(index).toInt()); });
        Table->setCellWidget(row, kSlot, slotList);

        const int width = file.artwork.picture.Width();
        const int height = file.artwork.picture.Height();
        // Text instead of a list here is what ShowRow later recognises by finding no combo box in
        // the cell.
        if (!file.NeedsFit()) {
            Table->setItem(
                row, kFit,
                new QTableWidgetItem(file.artwork.drawnAtIconSize ? "Drawn at 32 \xC3\x97 32" : "32 \xC3\x97 32"));
            continue;
        }
        auto* fits = new QComboBox(Table);
        fits->setAccessibleName(QString("Size for %1").arg(name->text()));
        fits->addItem("Scale from " + SizeText(width, height), int(TFit::Scale));
        // Centring is offered only for sizes that allow it; otherwise scaling is the single entry.
        if (CanCentre(width, height))
            fits->addItem("Centre at " + SizeText(width, height), int(TFit::Centre));
        connect(fits, &QComboBox::activated, this,
                [this, row, fits](int index) { ChooseFit(row, TFit(fits->itemData(index).toInt())); });
        Table->setCellWidget(row, kFit, fits);
    }

    Note = new QLabel(this);
    Note->setObjectName("note");
    Note->setWordWrap(true);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(
        "Each file goes into the slot shown; choose another to change it. OK imports them all, as one step.", this));
    layout->addWidget(Table);
    layout->addWidget(Note);
    layout->addWidget(buttons);
    ShowAll();
    // Sized once the icons are in, so that the Icon column holds them whole.
    Table->resizeColumnsToContents();
    Table->horizontalHeader()->setStretchLastSection(true);
    // With 32 pixel icons each row counts 42: three rows give 266, and from ten rows on the height
    // stays at 560 and the table scrolls.
    resize(560, std::min(560, 140 + Table->rowCount() * (kIconSize + 10)));
}

void TImportPlanDialog::ChooseSlot(int row, int slot)
{
    // Giving a file a slot can change another file's slot and the note, so the whole table is
    // redrawn; a change of fit below concerns its own row only.
    plan_.Assign(std::size_t(row), slot);
    ShowAll();
}

void TImportPlanDialog::ChooseFit(int row, TFit fit)
{
    plan_.files[std::size_t(row)].fit = fit;
    ShowRow(row);
}

void TImportPlanDialog::ShowRow(int row)
{
    const TPlannedFile& file = plan_.files[std::size_t(row)];
    // Set before the test for refusal, so that refused rows are as high as the others.
    Table->setRowHeight(row, kIconSize + 8);
    if (!file.refused.empty())
        return;
    // As the toolbar would show it.
    TImageList icon(kIconSize, kIconSize);
    // The key colour becomes the mask, so those pixels show the button face that ComposeStrip
    // draws the icon on.
    icon.AddMasked(IconFromArtwork(file.AtIconSize(), settings_), clFuchsia);
    TBitmap shown;
    ComposeStrip(&shown, &icon, clBtnFace);
    Table->item(row, kIcon)->setIcon(QIcon(QPixmap::fromImage(ToQImage(shown))));
    auto* slotList = static_cast<QComboBox*>(Table->cellWidget(row, kSlot));
    slotList->setCurrentIndex(slotList->findData(file.slot));
    if (auto* fits = qobject_cast<QComboBox*>(Table->cellWidget(row, kFit)))
        fits->setCurrentIndex(fits->findData(int(file.fit)));
}

void TImportPlanDialog::ShowAll()
{
    for (int row = 0; row < Table->rowCount(); ++row)
        ShowRow(row);
    Note->setText(ToQString(plan_.Note()));
    // Hidden when there is nothing to say, so that the layout keeps no room for it.
    Note->setVisible(!Note->text().isEmpty());
}
