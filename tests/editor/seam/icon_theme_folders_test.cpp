#include "model/icon_theme.h"
#include "seam/icon_theme_folders.h"

#include <QCoreApplication>
#include <QDir>

#include <gtest/gtest.h>

namespace {

// Sets an environment variable for one test, and puts back what it was.
class TScopedVariable {
public:
    TScopedVariable(const char* name, const QByteArray& value)
        : name_(name), saved_(qgetenv(name)), had_(qEnvironmentVariableIsSet(name))
    {
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, value);
    }
    ~TScopedVariable()
    {
        if (had_)
            qputenv(name_, saved_);
        else
            qunsetenv(name_);
    }

private:
    const char* name_;
    QByteArray saved_;
    bool had_;
};

// Each system's own places, and $XDG_DATA_DIRS split by the system's list separator: on Windows
// a drive letter's colon is no separator.
TEST(IconThemeFolders, AreTheSystemsOwnPlaces)
{
    const TScopedVariable dataDirs("XDG_DATA_DIRS", QByteArray());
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
}

// ~/.icons, then $XDG_DATA_HOME/icons, where users put their own themes, first of all, whatever
// Qt's own list holds: headless it holds neither.
TEST(IconThemeFolders, TheUsersOwnComeFirstInTheSpecificationsOrder)
{
    const QString home = QDir::homePath();
    {
        const TScopedVariable dataHome("XDG_DATA_HOME", QByteArray());
#ifdef _WIN32
        const TScopedVariable appData("APPDATA", "C:\\Users\\u\\AppData\\Roaming");
        const QStringList user {home + "/.icons", "C:/Users/u/AppData/Roaming/icons"};
#else
        const QStringList user {home + "/.icons", home + "/.local/share/icons"};
#endif
        EXPECT_EQ(UserIconThemeFolders(), user);
        EXPECT_EQ(IconThemeSearchPaths().mid(0, 2), user);
    }
#ifdef _WIN32
    const TScopedVariable dataHome("XDG_DATA_HOME", "D:\\Data");
    EXPECT_EQ(UserIconThemeFolders(), (QStringList {home + "/.icons", "D:/Data/icons"}));
#else
    const TScopedVariable dataHome("XDG_DATA_HOME", "/opt/data");
    EXPECT_EQ(UserIconThemeFolders(), (QStringList {home + "/.icons", "/opt/data/icons"}));
    EXPECT_EQ(IconThemeSearchPaths().mid(0, 2), (QStringList {home + "/.icons", "/opt/data/icons"}));
#endif
}

}  // namespace
