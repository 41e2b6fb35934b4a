#pragma once

#include "model/icon_theme_cache.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

// Finds an icon's file in a freedesktop icon theme, the themes it inherits and hicolor, in that
// order, so that the icon is read from its file as every other artwork is, not through Qt's icon
// cache (whose premultiplied pixmaps change the colours of soft edges). The folders, sizes and
// types it reads are those of each theme's index.theme, as freedesktop.org lays them out.
class TThemeLookup {
public:
    // Asked between folders and themes: true once the caller's time is spent or it gave up; every
    // lookup then answers nothing at once.
    using TStop = std::function<bool()>;

    // The theme by its folder name. Its Inherits= chain is taken depth-first, as freedesktop.org's
    // FindIconHelper, GTK and Qt take it (a parent's own parents before the next parent), each
    // theme once, and hicolor after all of them. At most kMaxThemes themes are read in all,
    // hicolor included, so that a cycle or a long chain ends; of each, kMaxParents names of
    // Inherits= and kMaxDirectories folders, only those inside the theme's folder; an index.theme
    // above TThemeIndex::kMaxBytes is no theme's.
    TThemeLookup(const QString& theme, const QStringList& searchPaths, TStop stop = {});

    static constexpr int kMaxThemes = 32;
    static constexpr int kMaxParents = 16;
    static constexpr int kMaxDirectories = 512;

    // The themes in the order they are searched, by folder name.
    QStringList Themes() const;

    // The file of the first of `names` in the first theme that has any, theme by theme as
    // freedesktop.org's FindBestIcon goes, with the name it is of and the theme it is in: one for
    // the icon size (a drawing that scales to it, or a picture of that size), else the smallest
    // picture above it, which scales down sharply, else the largest. The names of a theme in
    // `passedOver` (a theme's index in Themes() and a name) are not looked up there: a file that
    // would not read gives way to the same name in the next theme.
    struct TFound {
        QString name;
        QString file;
        int theme = 0;
    };
    using TPassedOver = std::vector<std::pair<int, QString>>;
    std::optional<TFound> Find(const std::vector<QString>& names, int iconSize,
                               const TPassedOver& passedOver = {}) const;

    // Whether the folder name an index gives (Directories=) stays inside the theme's folder: no
    // absolute path, drive or ".." step.
    static bool InsideTheTheme(const QString& relative);

private:
    struct TDirectory {
        QString relative;  // under the theme's folder
        int size = 0;
        int minSize = 0;
        int maxSize = 0;
    };
    // A root's icon-theme.cache, with the index of each of the theme's directories in the cache's
    // folder list (-1 where it lists no such folder).
    struct TRootCache {
        TIconThemeCache cache;
        std::vector<int> folderOf;
    };
    struct TTheme {
        QString id;
        QStringList roots;  // the theme's folder in each search path
        QStringList folders;  // as the index lists them, high-density ones too
        // Each root's icon-theme.cache, where it is up to date, read when the theme is first
        // asked; the folders of a root without one are listed.
        mutable std::vector<std::optional<TRootCache>> caches;
        mutable bool cachesRead = false;
        std::vector<TDirectory> directories;
        // The same folders by size, smallest and largest first, in the index's order within a size:
        // the first that holds a name is then the one the rule wants, and no folder past it need
        // be listed.
        std::vector<int> bySizeUp;
        std::vector<int> bySizeDown;
    };
    void Add(const QString& id, const QStringList& searchPaths, QStringList& seen, bool fallback);
    std::optional<QString> FindIn(const TTheme& theme, const QString& name, int iconSize) const;
    // The names of the files in `folder`, UTF-8, read once, the first time a name is looked up there.
    const std::unordered_set<std::string>& Listing(const QString& folder) const;
    bool Stopped() const { return stop_ && stop_(); }

    std::vector<TTheme> themes_;
    TStop stop_;
    mutable std::unordered_map<QString, std::unordered_set<std::string>> listings_;
};
