#pragma once

#include <QMenuBar>

class QAbstractButton;
class TMainForm;

// The window's menus. An item that stands for a button clicks it, so it runs the button's handler
// through the same error box, and is enabled exactly when the button is.
class TMenuBar final : public QMenuBar {
public:
    explicit TMenuBar(TMainForm& form);

    // Takes over the buttons' enabled states; the form calls it whenever it sets them.
    void Update();

    QAction* NewFromTheme;
    QAction* Load;
    QAction* Save;
    QAction* Close;
    QAction* Undo;
    QAction* Redo;
    QAction* Clear;
    QAction* ImportIcon;
    QAction* ExportIcon;
    QAction* ImportArtwork;
    QAction* ArtworkSettings;
    QAction* Inspect;
    QAction* LightBackground;
    QAction* DarkBackground;
    QAction* CheckerBackground;
    QAction* ColourBackground;
    QAction* HomePage;
    QAction* About;

private:
    QAction* ForButton(QMenu* menu, const QString& text, QAbstractButton* button, const QKeySequence& keys = {});

    TMainForm& form_;
    std::vector<std::pair<QAction*, QAbstractButton*>> mirrored_;
};
