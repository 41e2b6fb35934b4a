#include "seam/icon_theme_folders.h"

QStringList SystemIconThemeFolders()
{
    QString dataDirs = qEnvironmentVariable("XDG_DATA_DIRS");
    if (dataDirs.isEmpty())
        dataDirs = "/usr/local/share:/usr/share";
    QStringList folders;
    for (const QString& dir : dataDirs.split(':', Qt::SkipEmptyParts))
        folders << dir + "/icons";
    folders << "/usr/share/pixmaps";
    return folders;
}
