#pragma once

#include "widgets/controls.h"

#include <QMenuBar>

#include <optional>
#include <utility>
#include <vector>

class TKeyboard;
class TSkinCommands;

// The window's menus. An item that stands for a button clicks it, so it runs the button's handler
// through the same error box, and is enabled exactly when the button is.
class TMenuBar final : public QMenuBar {
public:
    TMenuBar(QWidget* window, const TFormControls& controls, TSkinCommands& commands, TKeyboard& keyboard);

    QAction* NewFromTheme;
    QAction* Load;
    QAction* Save;
    QAction* OpenSource;
    QAction* SaveSource;
    QAction* SaveSourceAs;
    QAction* SaveDarkSkin;
    QAction* Close;
    QAction* Undo;
    QAction* Redo;
    QAction* Cut;
    QAction* Copy;
    QAction* Paste;
    QAction* Clear;
    QAction* ImportIcon;
    QAction* ExportIcon;
    QAction* ImportArtwork;
    QAction* ArtworkSettings;
    QAction* Inspect;
    QAction* MoveIconLeft;
    QAction* MoveIconRight;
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
    QAction* DarkToolbar;
    QAction* HomePage;
    QAction* About;

protected:
    // The buttons' enabled states, which the form's UpdateControls sets, carry over to the items.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Update();
    QAction* ForButton(QMenu* menu, const QString& text, QAbstractButton* button, const QKeySequence& keys = {});
    TToolButton* CurrentSlotButton() const;
    // The current slot's icon trades places with its neighbour's; the current slot goes with it.
    void MoveCurrentIcon(int step);
    // The toolbar's current slot, as a click on it would do in that mode.
    void ClickCurrentSlot(bool addMode) const;

    TFormControls controls_;
    TSkinCommands& commands_;
    TKeyboard& keyboard_;
    std::vector<std::pair<QAction*, QAbstractButton*>> mirrored_;
    // Whether the clipboard holds a picture, once asked: when it changes or the Edit menu opens.
    // Until then Paste is offered, and finds nothing to paste.
    std::optional<bool> clipboardHasPicture_;
};
