#pragma once

#include "artwork_icon.h"
#include "model/icon_theme.h"
#include "preview.h"

#include <QDialog>
#include <QFutureWatcher>

#include <atomic>
#include <memory>

class QLabel;
class QListWidget;
class QProgressBar;

// "New Skin from Icon Theme": the installed themes by name, and a live row of the 18 icons the
// chosen one gives, on the preview background, with the slots it has no icon for. The row is
// read off the window's thread, one theme at a time, so that the window stays usable meanwhile.
class TIconThemeDialog final : public QDialog {
public:
    TIconThemeDialog(const QStringList& searchPaths, const TPreviewBackground& background,
                     const TArtworkSettings& settings, QWidget* parent = nullptr);
    ~TIconThemeDialog() override;

    QString Theme() const;
    // For the tests.
    QListWidget* Themes;
    QLabel* Preview;
    QLabel* Missing;
    QProgressBar* Reading;
    // Whether the chosen theme's row is still being read.
    bool IsReading() const;

private:
    void ReadTheme();
    void ShowTheme(const TThemeSkin& skin);

    QStringList searchPaths_;
    TPreviewBackground background_;
    TArtworkSettings settings_;
    QFutureWatcher<TThemeSkin>* reading_;
    // A reading that is no longer wanted stops at its next file.
    std::shared_ptr<std::atomic<bool>> stale_;
    QString readingTheme_;
};
