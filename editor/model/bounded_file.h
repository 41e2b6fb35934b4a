#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// The bytes of `file` when it is a regular file of at most `limit` bytes; nothing for a folder, a
// pipe (whose reading might never end), a larger file or one that cannot be read. A theme's own
// files (index.theme, icon-theme.cache) are read so, since a theme folder may hold anything.
std::optional<QByteArray> ReadBoundedFile(const QString& file, qint64 limit);
