#include "model/theme_lookup.h"

#include "model/bounded_file.h"
#include "model/icon_theme_cache.h"
#include "model/theme_index.h"
#include "platform/native_file.h"
#include "seam/qt_conversions.h"

#include <QFileInfo>

#include <algorithm>
#include <deque>
#include <filesystem>

namespace {

// Threshold directories fit sizes this close to their own unless they say otherwise.
constexpr int kDefaultThreshold = 2;

std::filesystem::file_time_type Modified(const QString& path, std::error_code& error)
{
    return std::filesystem::last_write_time(PathFromUtf8(FileNameFromQt(path)), error);
}

// The theme folder's icon-theme.cache, where it is newer than the folder and each of its icon
// folders: one that is older may not know of icons added since, and the folders are listed.
std::optional<TIconThemeCache> FreshCache(const QString& root, const QStringList& folders)
{
    std::error_code error;
    const QString file = root + "/icon-theme.cache";
    const auto written = Modified(file, error);
    if (error || Modified(root, error) > written || error)
        return std::nullopt;
    for (const QString& folder : folders) {
        std::error_code missing;
        if (Modified(root + "/" + folder, missing) > written && !missing)
            return std::nullopt;
    }
    const std::optional<QByteArray> bytes = ReadBoundedFile(file, qint64(TIconThemeCache::kMaxBytes));
    if (!bytes)
        return std::nullopt;
    TIconThemeCache read(std::vector<std::uint8_t>(bytes->begin(), bytes->end()));
    if (!read.Valid())
        return std::nullopt;
    return read;
}

}  // namespace

TThemeLookup::TThemeLookup(const QString& theme, const QStringList& searchPaths)
{
    std::deque<QString> waiting {theme};
    QStringList seen;
    bool hicolorQueued = false;
    while (!waiting.empty() && int(themes_.size()) < kMaxThemes) {
        const QString id = waiting.front();
        waiting.pop_front();
        if (seen.contains(id))
            continue;
        seen << id;
        TTheme found;
        std::optional<TThemeIndex> index;
        for (const QString& path : searchPaths) {
            const QString root = path + "/" + id;
            if (!QFileInfo(root).isDir())
                continue;
            found.roots << root;
            if (!index)
                index = TThemeIndex::Read(root + "/index.theme");
        }
        if (!index)
            continue;
        found.folders = index->List("Icon Theme", "Directories").mid(0, kMaxDirectories);
        for (const QString& relative : found.folders) {
            const std::string group = relative.toStdString();
            // Folders for high-density screens hold their pictures at a multiple of the size.
            if (index->Number(group, "Scale", 1) != 1)
                continue;
            TDirectory directory;
            directory.relative = relative;
            directory.size = index->Number(group, "Size", 0);
            const QString type = index->Text(group, "Type");
            const int threshold = index->Number(group, "Threshold", kDefaultThreshold);
            if (type == "Fixed") {
                directory.minSize = directory.maxSize = directory.size;
            } else if (type == "Scalable") {
                directory.minSize = index->Number(group, "MinSize", directory.size);
                directory.maxSize = index->Number(group, "MaxSize", directory.size);
            } else {
                directory.minSize = directory.size - threshold;
                directory.maxSize = directory.size + threshold;
            }
            if (directory.size > 0)
                found.directories.push_back(directory);
        }
        for (int at = 0; at < int(found.directories.size()); ++at)
            found.bySizeUp.push_back(at);
        std::stable_sort(found.bySizeUp.begin(), found.bySizeUp.end(), [&](int a, int b) {
            return found.directories[std::size_t(a)].size < found.directories[std::size_t(b)].size;
        });
        found.bySizeDown = found.bySizeUp;
        std::stable_sort(found.bySizeDown.begin(), found.bySizeDown.end(), [&](int a, int b) {
            return found.directories[std::size_t(a)].size > found.directories[std::size_t(b)].size;
        });
        themes_.push_back(std::move(found));
        for (const QString& parent : index->List("Icon Theme", "Inherits").mid(0, kMaxParents))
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
    for (std::string& name : RegularFileNames(PathFromUtf8(FileNameFromQt(folder))))
        names.insert(std::move(name));
    return listings_.emplace(folder, std::move(names)).first->second;
}

std::optional<TThemeLookup::TFound> TThemeLookup::Find(const std::vector<QString>& names, int iconSize) const
{
    for (const TTheme& theme : themes_)
        for (const QString& name : names)
            if (std::optional<QString> file = FindIn(theme, name, iconSize))
                return TFound {name, std::move(*file)};
    return std::nullopt;
}

std::optional<QString> TThemeLookup::FindIn(const TTheme& theme, const QString& name, int iconSize) const
{
    const std::string plain = name.toStdString();
    const std::string png = plain + ".png";
    const std::string svg = plain + ".svg";
    if (theme.caches.empty())
        for (const QString& root : theme.roots)
            theme.caches.push_back(FreshCache(root, theme.folders));
    auto fileIn = [&](int root, const TDirectory& directory) -> std::optional<QString> {
        const QString folder = theme.roots[root] + "/" + directory.relative;
        const std::optional<TIconThemeCache>& rootCache = theme.caches[std::size_t(root)];
        const TIconThemeCache* cache = rootCache && TIconThemeCache::Answers(plain) ? &*rootCache : nullptr;
        const std::uint16_t kinds = cache ? cache->Kinds(plain, directory.relative.toStdString()) : 0;
        const std::unordered_set<std::string>* files = cache ? nullptr : &Listing(folder);
        for (const auto& [file, kind] :
             {std::pair {&png, TIconThemeCache::kPng}, std::pair {&svg, TIconThemeCache::kSvg}})
            if (files ? files->contains(*file) : (kinds & kind) != 0)
                return folder + "/" + QString::fromStdString(*file);
        return std::nullopt;
    };
    // The folders of the size itself first: most names are there, and no other folder of the
    // theme need be listed for them.
    for (const TDirectory& directory : theme.directories)
        if (directory.minSize <= iconSize && iconSize <= directory.maxSize)
            for (int root = 0; root < theme.roots.size(); ++root)
                if (std::optional<QString> file = fileIn(root, directory))
                    if (file->endsWith(".svg") || directory.size == iconSize)
                        return file;
    // Else the smallest size above, else the largest: the first folder in that order that has it.
    for (const std::vector<int>* order : {&theme.bySizeUp, &theme.bySizeDown})
        for (int at : *order) {
            const TDirectory& directory = theme.directories[std::size_t(at)];
            if (order == &theme.bySizeUp && directory.size <= iconSize)
                continue;
            for (int root = 0; root < theme.roots.size(); ++root)
                if (std::optional<QString> file = fileIn(root, directory))
                    return file;
        }
    return std::nullopt;
}
