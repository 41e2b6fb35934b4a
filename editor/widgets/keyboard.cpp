/*
 * Filters the events of the slot buttons, the form's other buttons and the link, and keeps one
 * slot, current_, as the toolbar's tab stop. Mouse presses and arrow keys choose that slot through
 * MakeCurrent, while a change in a slot's enabled state runs Update, which leaves a disabled slot
 * for an enabled one. Listeners learn of a move from currentSlotChanged. The class relies on each
 * slot button's Tag being its index in slotButtons.
 */
#include "widgets/keyboard.h"

#include <QKeyEvent>

namespace {

bool IsReturn(const QKeyEvent* key)
{
    return key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
}

}  // namespace

TKeyboard::TKeyboard(QObject* parent, const TFormControls& controls) : QObject(parent), controls_(controls)
{
    for (TToolButton* button : controls.slotButtons)
        button->installEventFilter(this);
    for (QAbstractButton* button : std::initializer_list<QAbstractButton*> {
             controls.addMode, controls.saveMode, controls.clear, controls.load, controls.save, controls.exit})
        button->installEventFilter(this);
    controls.homePage->installEventFilter(this);
    Update();
}

void TKeyboard::Update()
{
    const int before = current_;
    // The first enabled slot in array order takes over. With all slots disabled the search finds
    // none and current_ stays, so it remains a valid index.
    if (!controls_.slotButtons[std::size_t(current_)]->isEnabled()) {
        for (TToolButton* slotButton : controls_.slotButtons)
            if (slotButton->isEnabled()) {
                current_ = slotButton->Tag();
                break;
            }
    }
    for (TToolButton* slotButton : controls_.slotButtons)
        slotButton->setFocusPolicy(slotButton->Tag() == current_ ? Qt::TabFocus : Qt::NoFocus);
    if (current_ != before)
        emit currentSlotChanged(current_);
}

void TKeyboard::MakeCurrent(int slot)
{
    // Compared before current_ is overwritten: Update takes its own "before" afterwards and would
    // see no change to report.
    const bool moved = slot != current_;
    current_ = slot;
    Update();
    if (moved)
        emit currentSlotChanged(current_);
}

void TKeyboard::MoveTo(int slot)
{
    MakeCurrent(slot);
    controls_.slotButtons[std::size_t(current_)]->setFocus(Qt::TabFocusReason);
}

void TKeyboard::MoveFrom(int slot, int step)
{
    // Right from slot 3 with slot 4 disabled goes on to slot 5; Down gives up as soon as the slot
    // straight below is disabled.
    for (int next = slot + step; next >= 0 && next < kSlotCount; next += step)
        if (controls_.slotButtons[std::size_t(next)]->isEnabled()) {
            MakeCurrent(next);
            controls_.slotButtons[std::size_t(next)]->setFocus(Qt::TabFocusReason);
            return;
        } else if (std::abs(step) > 1) {
            return;  // up and down move one row, or not at all
        }
}

bool TKeyboard::eventFilter(QObject* watched, QEvent* event)
{
    auto* slot = dynamic_cast<TToolButton*>(watched);
    // The slots' enabled states are set by the form's UpdateControls; the tab stop follows them.
    if (event->type() == QEvent::EnabledChange && slot) {
        Update();
        return false;
    }
    // A slot pressed with the mouse becomes the current one, for the keyboard and the Slot menu.
    if (event->type() == QEvent::MouseButtonPress && slot) {
        MakeCurrent(slot->Tag());
        return false;
    }
    if (event->type() != QEvent::KeyPress)
        return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    if (watched == controls_.homePage) {
        if (IsReturn(key) || key->key() == Qt::Key_Space) {
            controls_.homePage->Click();
            return true;
        }
        return false;
    }
    if (IsReturn(key) && key->modifiers() == Qt::NoModifier) {
        // The filter is installed on buttons and the link only, and the link has returned above,
        // so the cast holds.
        static_cast<QAbstractButton*>(watched)->click();
        return true;
    }
    if (!slot)
        return false;
    if (key->key() == Qt::Key_Menu || (key->key() == Qt::Key_F10 && key->modifiers() == Qt::ShiftModifier)) {
        emit slotMenuRequested(slot->Tag());
        return true;
    }
    int step = 0;
    switch (key->key()) {
    case Qt::Key_Left:
        step = -1;
        break;
    case Qt::Key_Right:
        step = 1;
        break;
    case Qt::Key_Up:
        step = -kSlotsPerRow;
        break;
    case Qt::Key_Down:
        step = kSlotsPerRow;
        break;
    default:
        return false;
    }
    // An arrow key that leads to no enabled slot stays on the toolbar.
    MoveFrom(slot->Tag(), step);
    return true;
}
