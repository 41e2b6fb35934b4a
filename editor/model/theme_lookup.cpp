#include "model/theme_lookup.h"

#include "model/bounded_file.h"
#include "model/icon_theme_cache.h"
#include "model/theme_index.h"
#include "platform/native_file.h"
#include "seam/qt_conversions.h"

#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <filesystem>

namespace {

// Threshold directories fit sizes this close to their own unless they say otherwise.
constexpr int kDefaultThreshold = 2;
// Every theme falls back on this one, last.
const QString kFallbackTheme = "hicolor";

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

// A theme is named by its folder's own name in a search path: never a path.
bool IsThemeName(const QString& id)
{
    return !id.isEmpty() && id != "." && id != ".." && !id.contains('/') && !id.contains('\\');
}

}  // namespace

bool TThemeLookup::InsideTheTheme(const QString& relative)
{
    if (relative.isEmpty() || relative.startsWith('/') || relative.startsWith('\\') || relative.contains(':'))
        return false;
    const QStringList steps = relative.split(QRegularExpression("[/\\\\]"));
    return !steps.contains("..");
}

TThemeLookup::TThemeLookup(const QString& theme, const QStringList& searchPaths, TStop stop) : stop_(std::move(stop))
{
    QStringList seen;
    Add(theme, searchPaths, seen, theme == kFallbackTheme);
    Add(kFallbackTheme, searchPaths, seen, true);
}

void TThemeLookup::Add(const QString& id, const QStringList& searchPaths, QStringList& seen, bool fallback)
{
    // hicolor comes last, even where a theme names it among its parents; the last place is kept
    // for it.
    if (id == kFallbackTheme && !fallback)
        return;
    const int room = fallback ? kMaxThemes : kMaxThemes - 1;
    if (int(themes_.size()) >= room || seen.contains(id) || !IsThemeName(id) || Stopped())
        return;
    seen << id;
    TTheme found;
    found.id = id;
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
        return;
    for (const QString& relative : index->List("Icon Theme", "Directories").mid(0, kMaxDirectories))
        if (InsideTheTheme(relative))
            found.folders << relative;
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
    // Depth-first: each parent's whole chain before the next parent.
    for (const QString& parent : index->List("Icon Theme", "Inherits").mid(0, kMaxParents))
        Add(parent, searchPaths, seen, false);
}

QStringList TThemeLookup::Themes() const
{
    QStringList ids;
    for (const TTheme& theme : themes_)
        ids << theme.id;
    return ids;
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

std::optional<TThemeLookup::TFound> TThemeLookup::Find(const std::vector<QString>& names, int iconSize,
                                                       const TPassedOver& passedOver) const
{
    for (int at = 0; at < int(themes_.size()); ++at)
        for (const QString& name : names) {
            if (Stopped())
                return std::nullopt;
            if (std::find(passedOver.begin(), passedOver.end(), std::pair {at, name}) != passedOver.end())
                continue;
            if (std::optional<QString> file = FindIn(themes_[std::size_t(at)], name, iconSize))
                return TFound {name, std::move(*file), at};
        }
    return std::nullopt;
}

std::optional<QString> TThemeLookup::FindIn(const TTheme& theme, const QString& name, int iconSize) const
{
    const std::string plain = name.toStdString();
    const std::string png = plain + ".png";
    const std::string svg = plain + ".svg";
    if (!std::exchange(theme.cachesRead, true))
        for (const QString& root : theme.roots) {
            std::optional<TIconThemeCache> cache = FreshCache(root, theme.folders);
            if (!cache) {
                theme.caches.emplace_back();
                continue;
            }
            // Each directory's place in the cache's folder list, found in one pass over the list.
            std::unordered_map<std::string, int> directoryAt;
            for (int at = int(theme.directories.size()) - 1; at >= 0; --at)
                directoryAt[theme.directories[std::size_t(at)].relative.toStdString()] = at;
            std::vector<int> folderOf(theme.directories.size(), -1);
            const std::vector<std::string_view>& folders = cache->Folders();
            for (int folder = int(folders.size()) - 1; folder >= 0; --folder)
                if (const auto known = directoryAt.find(std::string(folders[std::size_t(folder)]));
                    known != directoryAt.end())
                    folderOf[std::size_t(known->second)] = folder;
            theme.caches.push_back(TRootCache {std::move(*cache), std::move(folderOf)});
        }
    // The cache's answer for the name, read once for all the theme's folders: the kinds in each
    // of the cache's folders.
    std::vector<std::optional<std::vector<std::uint16_t>>> kindsIn(theme.caches.size());
    const bool cacheAnswers = TIconThemeCache::Answers(plain);
    auto fileIn = [&](int root, int directoryAt) -> std::optional<QString> {
        const TDirectory& directory = theme.directories[std::size_t(directoryAt)];
        const QString folder = theme.roots[root] + "/" + directory.relative;
        const std::optional<TRootCache>& rootCache = theme.caches[std::size_t(root)];
        std::uint16_t kinds = 0;
        const std::unordered_set<std::string>* files = nullptr;
        if (rootCache && cacheAnswers) {
            std::optional<std::vector<std::uint16_t>>& known = kindsIn[std::size_t(root)];
            if (!known) {
                known.emplace(rootCache->cache.Folders().size(), 0);
                for (const TIconThemeCache::TImage& image : rootCache->cache.Images(plain))
                    (*known)[image.folder] = image.kinds;
            }
            const int at = rootCache->folderOf[std::size_t(directoryAt)];
            kinds = at < 0 ? 0 : (*known)[std::size_t(at)];
        } else {
            files = &Listing(folder);
        }
        for (const auto& [file, kind] :
             {std::pair {&png, TIconThemeCache::kPng}, std::pair {&svg, TIconThemeCache::kSvg}})
            if (files ? files->contains(*file) : (kinds & kind) != 0)
                return folder + "/" + QString::fromStdString(*file);
        return std::nullopt;
    };
    // The folders of the size itself first: most names are there, and no other folder of the
    // theme need be listed for them.
    for (int at = 0; at < int(theme.directories.size()); ++at) {
        const TDirectory& directory = theme.directories[std::size_t(at)];
        if (directory.minSize <= iconSize && iconSize <= directory.maxSize)
            for (int root = 0; root < theme.roots.size(); ++root) {
                if (Stopped())
                    return std::nullopt;
                if (std::optional<QString> file = fileIn(root, at))
                    if (file->endsWith(".svg") || directory.size == iconSize)
                        return file;
            }
    }
    // Else the smallest size above, else the largest: the first folder in that order that has it.
    for (const std::vector<int>* order : {&theme.bySizeUp, &theme.bySizeDown})
        for (int at : *order) {
            const TDirectory& directory = theme.directories[std::size_t(at)];
            if (order == &theme.bySizeUp && directory.size <= iconSize)
                continue;
            for (int root = 0; root < theme.roots.size(); ++root) {
                if (Stopped())
                    return std::nullopt;
                if (std::optional<QString> file = fileIn(root, at))
                    return file;
            }
        }
    return std::nullopt;
}
