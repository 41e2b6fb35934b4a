#pragma once

#include "widgets/controls.h"

#include <QMenuBar>

#include <utility>
#include <vector>

class TKeyboard;
class TSkinCommands;

// The window's menus. An item that stands for a button clicks it, so it runs the button's handler
// through the same error box, and is enabled exactly when the button is.
class TMenuBar final : public QMenuBar {
public:
    TMenuBar(QWidget* window, const TFormControls& controls, TSkinCommands& commands, const TKeyboard& keyboard);

    QAction* NewFromTheme;
    QAction* Load;
    QAction* Save;
    QAction* OpenSource;
    QAction* SaveSource;
    QAction* SaveSourceAs;
    QAction* Close;
    QAction* Undo;
    QAction* Redo;
    QAction* Clear;
    QAction* ImportIcon;
    QAction* ExportIcon;
    QAction* ImportArtwork;
    QAction* ArtworkSettings;
    QAction* Inspect;
    QAction* FlattenLight;
    QAction* FlattenDark;
    QAction* FlattenOther;
    QAction* Defringe;
    QAction* SnapNearKey;
    QAction* RecoverTransparency;
    QAction* RecoverAllSlots;
    QAction* LightBackground;
    QAction* DarkBackground;
    QAction* CheckerBackground;
    QAction* ColourBackground;
    QAction* HomePage;
    QAction* About;

protected:
    // The buttons' enabled states, which the form's UpdateControls sets, carry over to the items.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Update();
    QAction* ForButton(QMenu* menu, const QString& text, QAbstractButton* button, const QKeySequence& keys = {});
    TToolButton* CurrentSlotButton() const;
    // The toolbar's current slot, as a click on it would do in that mode.
    void ClickCurrentSlot(bool addMode) const;

    TFormControls controls_;
    TSkinCommands& commands_;
    const TKeyboard& keyboard_;
    std::vector<std::pair<QAction*, QAbstractButton*>> mirrored_;
};
