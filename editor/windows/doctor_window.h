#pragma once

#include "doctor/key_colour_doctor.h"
#include "pixel_tools.h"
#include "preview.h"

#include <QKeySequence>
#include <QList>
#include <QWidget>

#include <functional>
#include <utility>
#include <vector>

class QComboBox;
class QLabel;
class QPushButton;
class TPixelEditor;
class TPixelToolBar;
class TSkinCommands;
class TZoomView;

// The key-colour doctor's window and the slot's editor: one slot at 8 × with a pixel grid and its
// findings marked, which the pixel tools paint on, the slot as the toolbar shows it beside it, the
// mends, and the whole skin in one row at 1 × and 2 ×, as the archiver's toolbar will show it. It
// follows the slot list and the preview background as they change, the Edit menu's keys in it
// (undo, redo, cut, copy, paste) act on its slot, and it closes with the window it belongs to.
class TInspector final : public QWidget {
    Q_OBJECT

public:
    TInspector(QWidget& window, TSkinCommands& commands);

    void ShowSlot(int slot);
    int Slot() const { return slot_; }
    void SetBackground(const TPreviewBackground& background);

    // For the tests: the counts as the legend shows them, the mends, the previews.
    QLabel* FringeCount;
    QLabel* NearKeyCount;
    QLabel* HoleCount;
    // "Contrast: low against the dark toolbar", or that it shows.
    QLabel* ContrastNote;
    QPushButton* DefringeButton;
    QPushButton* SnapButton;
    QLabel* StripAt1;
    QLabel* StripAt2;
    QLabel* SlotPreview;
    TZoomView* Zoom;
    TPixelEditor* Editor;
    TPixelToolBar* Tools;
    // Why the tools are off: the slot is empty and not the next free one, which a Clear, an Undo
    // or a Load of a shorter skin may make it.
    QLabel* EditNote;

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // A stroke under way ends with the window, which may never see its button come up.
    void hideEvent(QHideEvent* event) override;

private:
    void Refresh();

    TSkinCommands& commands_;
    QComboBox* slotChooser_;
    int slot_ = 0;
    TIconFindings findings_;
    TPreviewBackground background_;
    std::vector<std::pair<QList<QKeySequence>, std::function<void()>>> ownKeys_;
};

// The window's inspector on `slot`, made the first time it is asked for.
TInspector* OpenInspector(QWidget& window, TSkinCommands& commands, int slot);

// The slot at 8 ×: its pixels on the background, a grid, and a mark for each finding. The left
// mouse button on it is told by the pixel it is over, a drag's pixels beyond the edge included.
class TZoomView final : public QWidget {
public:
    static constexpr int kZoom = 8;
    explicit TZoomView(QWidget* parent);
    void Show(const TBitmap& icon, const TIconFindings& findings, const TPreviewBackground& background);
    QSize sizeHint() const override;

    std::function<void(TPoint)> OnPress;
    std::function<void(TPoint)> OnDrag;
    std::function<void()> OnRelease;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    TBitmap icon_;
    TIconFindings findings_;
    TPreviewBackground background_;
};
