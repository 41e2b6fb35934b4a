#pragma once

#include "widgets/controls.h"

#include <QObject>

// The window's keyboard: the slot toolbar is one tab stop whose arrow keys move between the
// enabled slots; Return and Enter press the focused button, as Space does, and open the link;
// Shift+F10 and the Menu key ask for the focused slot's menu.
class TKeyboard final : public QObject {
    Q_OBJECT

public:
    TKeyboard(QObject* parent, const TFormControls& controls);

    // The slot the toolbar's tab stop is on: the one last clicked or reached by the arrow keys.
    int CurrentSlot() const { return current_; }
    // The slot becomes the current one and takes the focus, as the arrow keys would move there.
    void MoveTo(int slot);

signals:
    void currentSlotChanged(int slot);
    void slotMenuRequested(int slot);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Keeps the tab stop on an enabled slot, as the slots' enabled states change.
    void Update();
    void MoveFrom(int slot, int step);
    void MakeCurrent(int slot);

    TFormControls controls_;
    int current_ = 0;
};
