#pragma once

#include "artwork_icon.h"
#include "bitmap.h"
#include "picture_limits.h"

#include <QString>
#include <QStringList>

#include <atomic>
#include <vector>

// A whole skin from an installed freedesktop icon theme, by the slot-to-icon-name table.

struct TIconThemeInfo {
    QString id;  // the theme's folder name, which QIcon looks it up by
    QString name;  // its display name
};

// Where icon themes are installed: the user's own folders (~/.icons, then $XDG_DATA_HOME/icons),
// Qt's own list, then the system's folders (seam/icon_theme_folders.h).
QStringList IconThemeSearchPaths();

// The themes with icons (not cursor themes or hidden ones) in those folders, by display name.
std::vector<TIconThemeInfo> InstalledIconThemes(const QStringList& searchPaths);

struct TThemeSkin {
    std::vector<TBitmap> icons;  // 18, key colour where transparent
    std::vector<TRgbaPicture> sources;  // the artwork each was flattened from, at the icon's size
    std::vector<int> missing;  // slots the theme has no readable icon for
    // Each icon file that could not be read: "Open: FILE: REASON".
    std::vector<std::string> unreadable;
};

// Each slot's icon as the theme (and the themes it inherits) gives it: at 32 × 32 where the theme
// has that size or draws it (SVG); otherwise the smallest size above, else the largest; then
// through the artwork rule. An icon file that cannot be read gives way to the same name in the next
// theme of the chain, then to the slot's next name; a slot the theme has no readable icon for
// takes the theme's image-missing, or a plain placeholder. The theme is named by its folder or its
// display name; one that is not installed raises "Icon theme "NAME" is not installed", and memory
// running out "Icon theme "NAME" could not be read: there is not memory enough". A theme's icons
// are read in kThemeReadingSeconds at the most, the walk of its folders included: once that is
// spent, the slots not read yet take the tile. `cancelled`, where given, stops the reading the
// same way from another thread, within a folder's listing or a reader's check.
constexpr int kThemeReadingSeconds = 2 * kReaderWallSeconds;
TThemeSkin BuildThemeSkin(const QString& theme, const QStringList& searchPaths, const TArtworkSettings& settings,
                          const std::atomic<bool>* cancelled = nullptr);

// "Extract, Virus Scan": the captions of the slots given.
QString SlotCaptions(const std::vector<int>& slotNumbers);
