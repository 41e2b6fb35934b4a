/*
 * Parses an icon theme's index text into a map of groups, each a map of keys to values, and
 * answers lookups from it. Read limits the file's size and hands the bytes to the constructor,
 * which copies what it keeps, so the text may go afterwards. Text, List and Number all look up
 * through Find and differ in how they turn the stored string into a result. A missing group or key
 * gives an empty result or the fallback, not an error.
 */
#include "model/theme_index.h"

#include "model/bounded_file.h"

#include <QFileInfo>

#include <charconv>

namespace {

std::string_view Trimmed(std::string_view text)
{
    // Lines are cut at "\n" alone, so "\r" counts as blank to drop the rest of a Windows line end.
    constexpr std::string_view kBlank = " \t\r";
    const std::size_t first = text.find_first_not_of(kBlank);
    if (first == std::string_view::npos)
        return {};
    // The second search cannot fail once a non-blank was found. In " a b " the first is at 1 and
    // the last at 3, giving length 3.
    return text.substr(first, text.find_last_not_of(kBlank) - first + 1);
}

}  // namespace

bool TThemeIndex::Readable(const QString& file)
{
    const QFileInfo info(file);
    return info.isFile() && info.size() <= kMaxBytes;
}

std::optional<TThemeIndex> TThemeIndex::Read(const QString& file)
{
    const std::optional<QByteArray> bytes = ReadBoundedFile(file, kMaxBytes);
    if (!bytes)
        return std::nullopt;
    return TThemeIndex(std::string_view(bytes->constData(), std::size_t(bytes->size())));
}

TThemeIndex::TThemeIndex(std::string_view text)
{
    // Points into groups_; adding groups later does not move it, as std::map leaves its elements
    // in place.
    std::map<std::string, std::string, std::less<>>* group = nullptr;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        const std::string_view line = Trimmed(text.substr(0, end));
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (line.empty() || line.front() == '#')
            continue;
        if (line.front() == '[') {
            const std::size_t close = line.find(']');
            // A header without "]" sets no group, so the lines under it are dropped up to the next
            // good header. A group named twice goes on filling the same map.
            group = close == std::string_view::npos ? nullptr : &groups_[std::string(line.substr(1, close - 1))];
            continue;
        }
        // The first "=" divides the line, so "Name=a=b" has the value "a=b".
        const std::size_t equals = line.find('=');
        // Lines before the first group, or without a key, belong to nothing.
        if (group && equals != std::string_view::npos)
            (*group)[std::string(Trimmed(line.substr(0, equals)))] = std::string(Trimmed(line.substr(equals + 1)));
    }
}

const std::string* TThemeIndex::Find(std::string_view group, std::string_view key) const
{
    const auto keys = groups_.find(group);
    if (keys == groups_.end())
        return nullptr;
    const auto value = keys->second.find(key);
    return value == keys->second.end() ? nullptr : &value->second;
}

QString TThemeIndex::Text(std::string_view group, std::string_view key) const
{
    const std::string* value = Find(group, key);
    return value ? QString::fromUtf8(value->data(), qsizetype(value->size())) : QString();
}

QStringList TThemeIndex::List(std::string_view group, std::string_view key) const
{
    QStringList items;
    // Splitting an empty text still yields one empty item, which the test below drops; "16, ,32,"
    // gives "16" and "32".
    for (const QString& item : Text(group, key).split(',')) {
        const QString trimmed = item.trimmed();
        if (!trimmed.isEmpty())
            items << trimmed;
    }
    return items;
}

int TThemeIndex::Number(std::string_view group, std::string_view key, int fallback) const
{
    const std::string* value = Find(group, key);
    if (!value)
        return fallback;
    int number = 0;
    const auto [end, error] = std::from_chars(value->data(), value->data() + value->size(), number);
    // The whole value must be used up: "48" gives 48, while "48px", "+48", an empty value or one
    // too large for int gives the fallback.
    return error == std::errc() && end == value->data() + value->size() ? number : fallback;
}
