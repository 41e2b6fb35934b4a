#include "model/bounded_file.h"

#include <QFile>
#include <QFileInfo>

std::optional<QByteArray> ReadBoundedFile(const QString& file, qint64 limit)
{
    if (!QFileInfo(file).isFile())
        return std::nullopt;
    QFile opened(file);
    if (!opened.open(QIODevice::ReadOnly) || opened.size() > limit)
        return std::nullopt;
    // Read to one byte past the limit, in case the file grew after its size was asked.
    QByteArray bytes = opened.read(limit + 1);
    if (bytes.size() > limit)
        return std::nullopt;
    return bytes;
}
