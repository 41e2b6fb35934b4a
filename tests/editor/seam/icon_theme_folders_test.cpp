#include "seam/icon_theme_folders.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

namespace {

// Each system's own places, and $XDG_DATA_DIRS split by the system's list separator: on Windows
// a drive letter's colon is no separator.
TEST(IconThemeFolders, AreTheSystemsOwnPlaces)
{
    const QByteArray saved = qgetenv("XDG_DATA_DIRS");
    qunsetenv("XDG_DATA_DIRS");
#ifdef _WIN32
    EXPECT_EQ(SystemIconThemeFolders(), QStringList {QCoreApplication::applicationDirPath() + "/icons"});
    qputenv("XDG_DATA_DIRS", "C:\\Themes;D:\\More Themes");
    EXPECT_EQ(
        SystemIconThemeFolders(),
        (QStringList {QCoreApplication::applicationDirPath() + "/icons", "C:/Themes/icons", "D:/More Themes/icons"}));
#else
    EXPECT_EQ(SystemIconThemeFolders(),
              (QStringList {"/usr/local/share/icons", "/usr/share/icons", "/usr/share/pixmaps"}));
    qputenv("XDG_DATA_DIRS", "/opt/a:/opt/b");
    EXPECT_EQ(SystemIconThemeFolders(), (QStringList {"/opt/a/icons", "/opt/b/icons", "/usr/share/pixmaps"}));
#endif
    qputenv("XDG_DATA_DIRS", saved);
    if (saved.isEmpty())
        qunsetenv("XDG_DATA_DIRS");
}

}  // namespace
