#pragma once

#include "artwork_icon.h"
#include "model/icon_theme.h"
#include "preview.h"

#include <QDialog>
#include <QFutureWatcher>

#include <atomic>
#include <memory>
#include <vector>

class QCheckBox;
class QLabel;
class QListWidget;
class QProgressBar;
class QRadioButton;

// "New Skin from Icon Theme": the installed themes by name, the toolbar the skin is for (light or
// dark), and a live row of the 18 icons the chosen theme gives on that toolbar, with the slots it
// has no icon for. The row is read off the window's thread, one theme at a time, so that the
// window stays usable meanwhile; another toolbar only flattens it anew. On the dark toolbar, with
// the dark sibling's artwork taken, the row is the sibling's where it differs: what the new skin
// shows there.
class TIconThemeDialog final : public QDialog {
public:
    // A skin already matted for the dark toolbar starts with the dark toolbar chosen.
    TIconThemeDialog(const QStringList& searchPaths, const TArtworkSettings& settings, QWidget* parent = nullptr);
    ~TIconThemeDialog() override;

    QString Theme() const;
    // The chosen theme's dark sibling, where it has one and the user keeps it for the dark
    // artwork; empty otherwise.
    QString DarkTheme() const;
    // The settings with the matte of the toolbar chosen.
    TArtworkSettings Settings() const { return settings_; }
    // For the tests.
    QListWidget* Themes;
    QRadioButton* LightToolbar;
    QRadioButton* DarkToolbar;
    QCheckBox* DarkArtwork;
    QLabel* Preview;
    QLabel* Missing;
    QProgressBar* Reading;
    // Whether the chosen theme's row is still being read.
    bool IsReading() const;

private:
    void ReadTheme();
    // The chosen theme's skin, and its dark sibling's sources where it has one.
    struct TThemeRows {
        TThemeSkin skin;
        std::vector<TRgbaPicture> darkSources;
    };
    void ShowTheme(const TThemeRows& rows);
    void ShowRow();

    void ShowDarkSibling();

    QStringList searchPaths_;
    std::vector<TIconThemeInfo> installed_;
    QString darkSibling_;
    TArtworkSettings settings_;
    // The row shown, whose sources a change of toolbar flattens anew.
    std::vector<TRgbaPicture> shownSources_;
    std::vector<TRgbaPicture> shownDarkSources_;
    QFutureWatcher<TThemeRows>* reading_;
    // A reading that is no longer wanted stops soon, inside a lookup or a reader's run.
    std::shared_ptr<std::atomic<bool>> stale_;
    QString readingTheme_;
};
