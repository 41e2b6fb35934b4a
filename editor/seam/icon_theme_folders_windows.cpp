/*
 * Builds both lists from environment variables, read anew on each call, and turns native
 * separators into Qt's '/'.
 */
#include "seam/icon_theme_folders.h"

#include <QCoreApplication>
#include <QDir>

QStringList UserIconThemeFolders()
{
    QString dataHome = qEnvironmentVariable("XDG_DATA_HOME");
    if (dataHome.isEmpty())
        dataHome = qEnvironmentVariable("APPDATA");
    QStringList folders {QDir::homePath() + "/.icons"};
    // With neither variable set the entry is left out, as "/icons" alone would point at the root.
    if (!dataHome.isEmpty())
        folders << QDir::fromNativeSeparators(dataHome) + "/icons";
    return folders;
}

QStringList SystemIconThemeFolders()
{
    QStringList folders {QCoreApplication::applicationDirPath() + "/icons"};
    // The separator is ';' because a ':' follows the drive letter in a Windows path.
    for (const QString& dir : qEnvironmentVariable("XDG_DATA_DIRS").split(';', Qt::SkipEmptyParts))
        folders << QDir::fromNativeSeparators(dir) + "/icons";
    return folders;
}
