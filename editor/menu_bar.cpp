#include "menu_bar.h"

#include "FormMain.h"
#include "app_info.h"

#include <QApplication>

TMenuBar::TMenuBar(TMainForm& form) : QMenuBar(&form), form_(form)
{
    setObjectName("MenuBar");
    QMenu* file = addMenu("&File");
    Load = ForButton(file, "&Load...", form.bnLoad, QKeySequence::Open);
    Save = ForButton(file, "&Save...", form.bnSave, QKeySequence::Save);
    file->addSeparator();
    Close = ForButton(file, "&Close", form.bnExit, QKeySequence(Qt::CTRL | Qt::Key_Q));

    QMenu* edit = addMenu("&Edit");
    Undo = form.Document.Stack().createUndoAction(edit, "&Undo");
    Undo->setShortcut(QKeySequence::Undo);
    edit->addAction(Undo);
    Redo = form.Document.Stack().createRedoAction(edit, "&Redo");
    Redo->setShortcut(QKeySequence::Redo);
    edit->addAction(Redo);
    edit->addSeparator();
    Clear = ForButton(edit, "C&lear", form.bnClear);

    QMenu* slot = addMenu("Slo&t");
    // Into the first empty slot, or the last one of a full skin.
    ImportArtwork = slot->addAction("Import &Artwork...", &form, [&form] {
        form.ImportArtwork(std::min(form.ImageList.Count(), int(form.SlotButtons().size()) - 1));
    });
    ImportArtwork->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_I));
    ArtworkSettings = slot->addAction("Artwork &Settings...", &form, [&form] { form.EditArtworkSettings(); });

    QMenu* help = addMenu("&Help");
    HomePage = help->addAction("&Home Page", &form, [&form] { form.lbHomePage->OnClick(); });
    About = help->addAction("&About", &form, [&form] { form.ShowAbout(); });

    for (QAction* action : {Load, Save, Close, Undo, Redo, Clear, ImportArtwork, ArtworkSettings, HomePage, About})
        action->setShortcutContext(Qt::WindowShortcut);
    Update();
}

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
}
