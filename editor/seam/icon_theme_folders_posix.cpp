/*
 * Builds both lists from environment variables, read anew on each call, with a fixed default where
 * one is unset or empty; no folder is checked for existence.
 */
#include "seam/icon_theme_folders.h"

#include <QDir>

QStringList UserIconThemeFolders()
{
    QString dataHome = qEnvironmentVariable("XDG_DATA_HOME");
    // A relative XDG_DATA_HOME counts as unset, as desktops take it.
    if (dataHome.isEmpty() || !dataHome.startsWith('/'))
        dataHome = QDir::homePath() + "/.local/share";
    return {QDir::homePath() + "/.icons", dataHome + "/icons"};
}

QStringList SystemIconThemeFolders()
{
    QString dataDirs = qEnvironmentVariable("XDG_DATA_DIRS");
    if (dataDirs.isEmpty())
        dataDirs = "/usr/local/share:/usr/share";
    QStringList folders;
    // Empty entries are skipped, as one would turn into "/icons" at the root: "/a::/b" gives
    // /a/icons and /b/icons.
    for (const QString& dir : dataDirs.split(':', Qt::SkipEmptyParts))
        folders << dir + "/icons";
    folders << "/usr/share/pixmaps";
    return folders;
}
