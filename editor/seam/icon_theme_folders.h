#pragma once

#include <QStringList>

// The folders a desktop installs icon themes in, after Qt's own list and ~/.icons: on the free
// desktops each $XDG_DATA_DIRS/icons and /usr/share/pixmaps, as freedesktop.org says
// (icon_theme_folders_posix.cpp); on Windows, which has no such folders, the "icons" folder beside
// the program and any $XDG_DATA_DIRS/icons set by hand (icon_theme_folders_windows.cpp).
QStringList SystemIconThemeFolders();
