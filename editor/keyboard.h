#pragma once

#include <QObject>

class TMainForm;
class TToolButton;

// The window's keyboard: the slot toolbar is one tab stop whose arrow keys move between the
// enabled slots; Return and Enter press the focused button, as Space does, and open the link.
class TKeyboard final : public QObject {
public:
    explicit TKeyboard(TMainForm& form);

    // Keeps the toolbar's tab stop on an enabled slot; the form calls it whenever it enables slots.
    void Update();
    // The slot the toolbar's tab stop is on: the one last clicked or reached by the arrow keys.
    int CurrentSlot() const { return current_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void MoveFrom(int slot, int step);
    void MakeCurrent(int slot);

    TMainForm& form_;
    int current_ = 0;
};
