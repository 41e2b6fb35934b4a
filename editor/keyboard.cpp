/*
 * Filters the events of the form's buttons and link to give the window its keyboard handling. The
 * slot toolbar shares one current slot: a mouse press or an arrow key sets it, Update moves it off
 * a disabled button and gives that button the tab stop, and the menu bar is then refreshed because
 * its slot items follow it. The form's buttons and link must exist before the constructor runs.
 */
#include "keyboard.h"

#include "FormMain.h"
#include "menu_bar.h"

#include <QKeyEvent>

namespace {

constexpr int kSlotsPerRow = 6;

bool IsReturn(const QKeyEvent* key)
{
    return key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
}

}  // namespace

TKeyboard::TKeyboard(TMainForm& form) : QObject(&form), form_(form)
{
    for (TToolButton* button : form.SlotButtons())
        button->installEventFilter(this);
    for (QAbstractButton* button : std::initializer_list<QAbstractButton*>{form.sbAdd, form.sbSave, form.bnClear, form.bnLoad,
                                                                           form.bnSave, form.bnExit})
        button->installEventFilter(this);
    form.lbHomePage->setFocusPolicy(Qt::TabFocus);
    form.lbHomePage->installEventFilter(this);
}

void TKeyboard::Update()
{
    const auto& buttons = form_.SlotButtons();
    // When the current slot has been disabled, the first enabled one takes over. With none
    // enabled, current_ stays as it was.
    if (!buttons[std::size_t(current_)]->isEnabled()) {
        for (TToolButton* slotButton : buttons)
            if (slotButton->isEnabled()) {
                current_ = slotButton->Tag();
                break;
            }
    }
    // Leaving TabFocus on a single button makes Tab pass the toolbar in one stop.
    for (TToolButton* slotButton : buttons)
        slotButton->setFocusPolicy(slotButton->Tag() == current_ ? Qt::TabFocus : Qt::NoFocus);
}

void TKeyboard::MakeCurrent(int slot)
{
    current_ = slot;
    Update();
    if (form_.MenuBar)
        form_.MenuBar->Update();
    form_.SlotButtons()[std::size_t(slot)]->setFocus(Qt::TabFocusReason);
}

// Left and right skip disabled slots and run on across row ends: from 3 with 4 disabled, right
// lands on 5, and the next right on 6, in the following row. Down from 8 tries 14 alone.
void TKeyboard::MoveFrom(int slot, int step)
{
    const auto& buttons = form_.SlotButtons();
    for (int next = slot + step; next >= 0 && next < int(buttons.size()); next += step)
        if (buttons[std::size_t(next)]->isEnabled()) {
            MakeCurrent(next);
            return;
        } else if (std::abs(step) > 1) {
            return;  // up and down move one row, or not at all
        }
}

bool TKeyboard::eventFilter(QObject* watched, QEvent* event)
{
    // A slot pressed with the mouse becomes the current one, for the keyboard and the Slot menu.
    if (event->type() == QEvent::MouseButtonPress) {
        if (auto* slot = dynamic_cast<TToolButton*>(watched)) {
            current_ = slot->Tag();
            Update();
            if (form_.MenuBar)
                form_.MenuBar->Update();
        }
        // The press isn't consumed, so the button still gets it and its click follows.
        return false;
    }
    if (event->type() != QEvent::KeyPress)
        return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    if (watched == form_.lbHomePage) {
        if (IsReturn(key) || key->key() == Qt::Key_Space) {
            form_.lbHomePage->OnClick();
            return true;
        }
        return false;
    }
    // This cast holds because the constructor watches nothing but buttons and the link, and the
    // link has returned above.
    auto* button = static_cast<QAbstractButton*>(watched);
    if (IsReturn(key) && key->modifiers() == Qt::NoModifier) {
        button->click();
        return true;
    }
    auto* slot = dynamic_cast<TToolButton*>(button);
    if (!slot)
        return false;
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
