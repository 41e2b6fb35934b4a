#pragma once

#include <QString>
#include <QStringList>

#include <map>
#include <optional>
#include <string>
#include <string_view>

// An icon theme's index.theme, read as freedesktop.org writes it: "[Group]" headers, "Key=Value"
// lines, "#" comments; lists (Directories=, Inherits=) are comma-separated. Read once into memory,
// so that a hundred folders' keys cost a hundred lookups, not a hundred passes over the file.
class TThemeIndex {
public:
    // An index.theme above this is no theme's.
    static constexpr qint64 kMaxBytes = qint64(1) << 20;

    // Whether `file` is an index.theme small enough to read, without reading it.
    static bool Readable(const QString& file);
    // The index in `file`; nothing when it is not a file, cannot be read, or is above kMaxBytes.
    static std::optional<TThemeIndex> Read(const QString& file);
    explicit TThemeIndex(std::string_view text);

    // The key's text, trimmed; empty when the group or the key is not there.
    QString Text(std::string_view group, std::string_view key) const;
    // The comma-separated items, trimmed, without empty ones.
    QStringList List(std::string_view group, std::string_view key) const;
    // The key as a whole number, or `fallback` when it is missing or not one.
    int Number(std::string_view group, std::string_view key, int fallback) const;

private:
    const std::string* Find(std::string_view group, std::string_view key) const;

    // group → key → value; a key given twice keeps its last value.
    std::map<std::string, std::map<std::string, std::string, std::less<>>, std::less<>> groups_;
};
