#pragma once

#include "artwork_icon.h"
#include "model/icon_theme.h"
#include "preview.h"

#include <QDialog>

class QLabel;
class QListWidget;

// "New Skin from Icon Theme": the installed themes by name, and a live row of the 18 icons the
// chosen one gives, on the preview background, with the slots it has no icon for.
class TIconThemeDialog final : public QDialog {
public:
    TIconThemeDialog(const QStringList& searchPaths, const TPreviewBackground& background,
                     const TArtworkSettings& settings, QWidget* parent = nullptr);

    QString Theme() const;
    // For the tests.
    QListWidget* Themes;
    QLabel* Preview;
    QLabel* Missing;

private:
    void ShowTheme();

    QStringList searchPaths_;
    TPreviewBackground background_;
    TArtworkSettings settings_;
};
