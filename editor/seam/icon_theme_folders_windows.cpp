#include "seam/icon_theme_folders.h"

#include <QCoreApplication>
#include <QDir>

QStringList SystemIconThemeFolders()
{
    QStringList folders {QCoreApplication::applicationDirPath() + "/icons"};
    for (const QString& dir : qEnvironmentVariable("XDG_DATA_DIRS").split(';', Qt::SkipEmptyParts))
        folders << QDir::fromNativeSeparators(dir) + "/icons";
    return folders;
}
