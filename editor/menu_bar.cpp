/*
 * Builds the window's menus and keeps their state in step with the form. Items that stand for a
 * button click it, the slot items click the toolbar's current slot, and the rest call the form
 * directly. Update copies state one way, from the buttons, the current slot, the mode and the
 * preview background into the items, so it must run again after one of these changes. The form's
 * buttons must exist before the constructor runs.
 */
#include "menu_bar.h"

#include "FormMain.h"
#include "app_info.h"

#include "keyboard.h"

#include <QActionGroup>
#include <QApplication>

namespace {

TToolButton* CurrentSlotButton(TMainForm& form)
{
    // Without a keyboard there is no current slot, so callers must handle null.
    return form.Keyboard ? form.SlotButtons()[std::size_t(form.Keyboard->CurrentSlot())] : nullptr;
}

// What a slot click does depends on the mode, so the click goes ahead only if the form is in the
// mode the menu item stands for. Otherwise an import item could start an export.
void ClickCurrentSlot(TMainForm& form, bool addMode)
{
    TToolButton* button = CurrentSlotButton(form);
    if (button && button->isEnabled() && form.sbAdd->isChecked() == addMode)
        button->click();
}

}  // namespace

TMenuBar::TMenuBar(TMainForm& form) : QMenuBar(&form), form_(form)
{
    setObjectName("MenuBar");
    QMenu* file = addMenu("&File");
    NewFromTheme = file->addAction("&New Skin from Icon Theme...", &form, [&form] { form.NewSkinFromTheme(); });
    file->addSeparator();
    Load = ForButton(file, "&Load...", form.bnLoad, QKeySequence::Open);
    Save = ForButton(file, "&Save...", form.bnSave, QKeySequence::Save);
    file->addSeparator();
    Close = ForButton(file, "&Close", form.bnExit, QKeySequence(Qt::CTRL | Qt::Key_Q));

    QMenu* edit = addMenu("&Edit");
    // The undo stack enables these two actions itself and adds the step's name to their text, so
    // they aren't in mirrored_ and Update leaves them alone.
    Undo = form.Document.Stack().createUndoAction(edit, "&Undo");
    Undo->setShortcut(QKeySequence::Undo);
    edit->addAction(Undo);
    Redo = form.Document.Stack().createRedoAction(edit, "&Redo");
    Redo->setShortcut(QKeySequence::Redo);
    edit->addAction(Redo);
    edit->addSeparator();
    Clear = ForButton(edit, "C&lear", form.bnClear);

    QMenu* slot = addMenu("Slo&t");
    // The toolbar's current slot, as a click on it would do in each mode.
    ImportIcon = slot->addAction("&Import Icon...", &form, [&form] { ClickCurrentSlot(form, true); });
    ExportIcon = slot->addAction("&Export Icon...", &form, [&form] { ClickCurrentSlot(form, false); });
    slot->addSeparator();
    // Into the first empty slot, or the last one of a full skin.
    ImportArtwork = slot->addAction("Import &Artwork...", &form, [&form] {
        // Count is also the index of the first empty slot. With 18 slots, 5 images give slot 5,
        // while 18 images are held to slot 17.
        form.ImportArtwork(std::min(form.ImageList.Count(), int(form.SlotButtons().size()) - 1));
    });
    ImportArtwork->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_I));
    ArtworkSettings = slot->addAction("Artwork &Settings...", &form, [&form] { form.EditArtworkSettings(); });
    slot->addSeparator();
    Inspect = slot->addAction("I&nspect...", &form, [&form] {
        form.InspectSlot(form.Keyboard ? form.Keyboard->CurrentSlot() : 0);
    });
    Inspect->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_K));

    // Alt+V is the Save mode button's.
    QMenu* view = addMenu("Vie&w");
    QMenu* background = view->addMenu("Preview &Background");
    // An action group is exclusive by default, so checking one background unchecks the others.
    auto* backgrounds = new QActionGroup(this);
    auto addBackground = [&](const QString& text, const TPreviewBackground& look) {
        // The look is captured by value because the action outlives the argument it came from.
        QAction* action = background->addAction(text, &form, [&form, look] { form.SetPreviewBackground(look); });
        action->setCheckable(true);
        backgrounds->addAction(action);
        return action;
    };
    LightBackground = addBackground("&Light (the toolbar's face)", TPreviewBackground::Light());
    DarkBackground = addBackground("&Dark", TPreviewBackground::Dark());
    CheckerBackground = addBackground("&Checkerboard", TPreviewBackground::Checker());
    ColourBackground = background->addAction("&Other Colour...", &form, [&form] { form.ChoosePreviewColour(); });
    ColourBackground->setCheckable(true);
    backgrounds->addAction(ColourBackground);

    QMenu* help = addMenu("&Help");
    HomePage = help->addAction("&Home Page", &form, [&form] { form.lbHomePage->OnClick(); });
    About = help->addAction("&About", &form, [&form] { form.ShowAbout(); });

    for (QAction* action : {NewFromTheme, Load, Save, Close, Undo, Redo, Clear, ImportIcon, ExportIcon, ImportArtwork, ArtworkSettings,
                            Inspect, HomePage, About})
        action->setShortcutContext(Qt::WindowShortcut);
    // This has to come last: Update writes through the item pointers, which are not set until the
    // lines above have run.
    Update();
}

// Clicking the button keeps one handler for the button, the item and its shortcut. Recording the
// pair in mirrored_ is what lets Update enable the item, so a further button item needs no change
// there. Empty keys, as for Clear, leave the item without a shortcut.
QAction* TMenuBar::ForButton(QMenu* menu, const QString& text, QAbstractButton* button, const QKeySequence& keys)
{
    QAction* action = menu->addAction(text, button, [button] {
        if (button->isEnabled())
            button->click();
    });
    action->setShortcut(keys);
    mirrored_.emplace_back(action, button);
    return action;
}

void TMenuBar::Update()
{
    for (const auto& [action, button] : mirrored_)
        action->setEnabled(button->isEnabled());
    const TToolButton* current = CurrentSlotButton(form_);
    // With no current slot the caption is empty, and the null tests below disable both items.
    const QString caption = current ? current->text() : QString();
    ImportIcon->setText(QString("&Import Icon into \"%1\"...").arg(caption));
    ExportIcon->setText(QString("&Export \"%1\"...").arg(caption));
    // The two mode buttons are never down together, so at most one of import and export is
    // enabled: with an enabled current slot and sbAdd down, import is on and export off.
    ImportIcon->setEnabled(current && current->isEnabled() && form_.sbAdd->isChecked());
    // The check marks are taken from the form's background, not from the item last clicked.
    const TPreviewBackground::TKind look = form_.PreviewBackground().kind;
    LightBackground->setChecked(look == TPreviewBackground::TKind::Light);
    DarkBackground->setChecked(look == TPreviewBackground::TKind::Dark);
    CheckerBackground->setChecked(look == TPreviewBackground::TKind::Checker);
    ColourBackground->setChecked(look == TPreviewBackground::TKind::Color);
    ExportIcon->setEnabled(current && current->isEnabled() && form_.sbSave->isChecked());
}
