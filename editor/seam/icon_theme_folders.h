#pragma once

#include <QStringList>

// Where a user installs icon themes of their own, searched first, in this order: ~/.icons, then
// $XDG_DATA_HOME/icons, as freedesktop.org orders them. On the free desktops $XDG_DATA_HOME is
// ~/.local/share when it is not set (icon_theme_folders_posix.cpp); on Windows, which has no such
// folder, %APPDATA% (icon_theme_folders_windows.cpp).
QStringList UserIconThemeFolders();

// The folders a desktop installs icon themes in, after Qt's own list and the user's: on the free
// desktops each $XDG_DATA_DIRS/icons and /usr/share/pixmaps, as freedesktop.org says
// (icon_theme_folders_posix.cpp); on Windows, which has no such folders, the "icons" folder beside
// the program and any $XDG_DATA_DIRS/icons set by hand (icon_theme_folders_windows.cpp).
QStringList SystemIconThemeFolders();
