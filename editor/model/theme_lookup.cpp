#include "model/theme_lookup.h"

#include "platform/native_file.h"
#include "seam/qt_conversions.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

#include <deque>
#include <filesystem>
#include <system_error>

namespace {

// Threshold directories fit sizes this close to their own unless they say otherwise.
constexpr int kDefaultThreshold = 2;

// Lists in index.theme are comma-separated, which QSettings reads as string lists.
QStringList List(const QSettings& settings, const QString& key)
{
    QStringList items;
    for (const QString& item : settings.value(key).toStringList())
        if (!item.trimmed().isEmpty())
            items << item.trimmed();
    return items;
}

}  // namespace

bool TThemeLookup::ReadableIndex(const QString& index)
{
    const QFileInfo file(index);
    return file.isFile() && file.size() <= kMaxIndexBytes;
}

TThemeLookup::TThemeLookup(const QString& theme, const QStringList& searchPaths)
{
    std::deque<QString> waiting{theme};
    QStringList seen;
    bool hicolorQueued = false;
    while (!waiting.empty() && int(themes_.size()) < kMaxThemes) {
        const QString id = waiting.front();
        waiting.pop_front();
        if (seen.contains(id))
            continue;
        seen << id;
        TTheme found;
        QString index;
        for (const QString& path : searchPaths) {
            const QString root = path + "/" + id;
            if (!QFileInfo(root).isDir())
                continue;
            found.roots << root;
            if (index.isEmpty() && ReadableIndex(root + "/index.theme"))
                index = root + "/index.theme";
        }
        if (index.isEmpty())
            continue;
        const QSettings settings(index, QSettings::IniFormat);
        for (const QString& relative : List(settings, "Icon Theme/Directories").mid(0, kMaxDirectories)) {
            const QString group = relative + "/";
            // Folders for high-density screens hold their pictures at a multiple of the size.
            if (settings.value(group + "Scale", 1).toInt() != 1)
                continue;
            TDirectory directory;
            directory.relative = relative;
            directory.size = settings.value(group + "Size").toInt();
            const QString type = settings.value(group + "Type", "Threshold").toString();
            const int threshold = settings.value(group + "Threshold", kDefaultThreshold).toInt();
            const bool scalable = type == "Scalable";
            directory.minSize = type == "Fixed" ? directory.size
                                : scalable      ? settings.value(group + "MinSize", directory.size).toInt()
                                                : directory.size - threshold;
            directory.maxSize = type == "Fixed" ? directory.size
                                : scalable      ? settings.value(group + "MaxSize", directory.size).toInt()
                                                : directory.size + threshold;
            if (directory.size > 0)
                found.directories.push_back(directory);
        }
        themes_.push_back(found);
        for (const QString& parent : List(settings, "Icon Theme/Inherits").mid(0, kMaxParents))
            waiting.push_back(parent);
        // Every theme falls back on hicolor last.
        if (waiting.empty() && !hicolorQueued) {
            hicolorQueued = true;
            waiting.push_back("hicolor");
        }
    }
}

const std::unordered_set<std::string>& TThemeLookup::Listing(const QString& folder) const
{
    const auto known = listings_.find(folder);
    if (known != listings_.end())
        return known->second;
    // Read as the system lists it: no sorting, and no look at each file but for what the listing
    // does not say. Unreadable files are listed too: reading them says why they fail.
    std::unordered_set<std::string> names;
    std::error_code error;
    for (auto entry = std::filesystem::directory_iterator(PathFromUtf8(FileNameFromQt(folder)), error);
         !error && entry != std::filesystem::directory_iterator(); entry.increment(error)) {
        std::error_code ignored;
        if (entry->is_regular_file(ignored)) {
            const std::u8string name = entry->path().filename().u8string();
            names.emplace(name.begin(), name.end());
        }
    }
    return listings_.emplace(folder, std::move(names)).first->second;
}

std::optional<QString> TThemeLookup::Find(const QString& name, int iconSize) const
{
    auto fileIn = [&](const QString& folder) -> std::optional<QString> {
        const std::unordered_set<std::string>& files = Listing(folder);
        for (const char* suffix : {".png", ".svg"})
            if (files.contains(name.toStdString() + suffix))
                return folder + "/" + name + suffix;
        return std::nullopt;
    };
    for (const TTheme& theme : themes_) {
        // The folders of the size itself first: most names are there, and no other folder of the
        // theme need be listed for them.
        for (const TDirectory& directory : theme.directories) {
            if (directory.minSize > iconSize || iconSize > directory.maxSize)
                continue;
            for (const QString& root : theme.roots)
                if (const std::optional<QString> file = fileIn(root + "/" + directory.relative))
                    if (file->endsWith(".svg") || directory.size == iconSize)
                        return file;
        }
        std::optional<QString> above, largest;
        int aboveSize = 0, largestSize = 0;
        for (const TDirectory& directory : theme.directories)
            for (const QString& root : theme.roots) {
                const std::optional<QString> file = fileIn(root + "/" + directory.relative);
                if (!file)
                    continue;
                if (directory.size > iconSize && (!above || directory.size < aboveSize)) {
                    above = file;
                    aboveSize = directory.size;
                }
                if (!largest || directory.size > largestSize) {
                    largest = file;
                    largestSize = directory.size;
                }
            }
        if (above)
            return above;
        if (largest)
            return largest;
    }
    return std::nullopt;
}
