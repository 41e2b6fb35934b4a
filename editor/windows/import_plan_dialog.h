#pragma once

#include "artwork_icon.h"
#include "model/import_plan.h"

#include <QDialog>

class QLabel;
class QTableWidget;

// "Import Plan": the plan of a several-file import as a table, a row a file: its icon as it
// would look, its name, the slot it goes to and, for a picture of another size, how it comes to
// the icon's. Choosing a slot another file has swaps the two. Nothing changes until OK.
class TImportPlanDialog final : public QDialog {
public:
    TImportPlanDialog(const TImportPlan& plan, const TArtworkSettings& settings, QWidget* parent = nullptr);

    const TImportPlan& Plan() const { return plan_; }
    // For the tests.
    QTableWidget* Table;
    QLabel* Note;
    // Row `row` to `slot` (kNoSlot: not imported), as its slot list does.
    void ChooseSlot(int row, int slot);
    void ChooseFit(int row, TFit fit);

private:
    enum TColumn { kIcon, kFile, kSlot, kFit };
    void ShowRow(int row);
    void ShowAll();

    TImportPlan plan_;
    TArtworkSettings settings_;
};
