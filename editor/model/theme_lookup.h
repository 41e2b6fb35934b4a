#pragma once

#include "model/icon_theme_cache.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

// Finds an icon's file in a freedesktop icon theme, the themes it inherits and hicolor, in that
// order, so that the icon is read from its file as every other artwork is, not through Qt's icon
// cache (whose premultiplied pixmaps change the colours of soft edges). The folders, sizes and
// types it reads are those of each theme's index.theme, as freedesktop.org lays them out.
class TThemeLookup {
public:
    // The theme by its folder name. At most kMaxThemes themes are read, each once, so that a cycle
    // or a long chain of Inherits= ends; of each, kMaxParents names of Inherits= and kMaxDirectories
    // folders; an index.theme above TThemeIndex::kMaxBytes is no theme's.
    TThemeLookup(const QString& theme, const QStringList& searchPaths);

    static constexpr int kMaxThemes = 32;
    static constexpr int kMaxParents = 16;
    static constexpr int kMaxDirectories = 512;
    // The file of the first of `names` in the first theme that has any, theme by theme as
    // freedesktop.org's FindBestIcon goes, with the name it is of: one for the icon size (a drawing
    // that scales to it, or a picture of that size), else the smallest picture above it, which
    // scales down sharply, else the largest.
    struct TFound {
        QString name;
        QString file;
    };
    std::optional<TFound> Find(const std::vector<QString>& names, int iconSize) const;

private:
    struct TDirectory {
        QString relative;  // under the theme's folder
        int size = 0;
        int minSize = 0;
        int maxSize = 0;
    };
    struct TTheme {
        QStringList roots;  // the theme's folder in each search path
        QStringList folders;  // as the index lists them, high-density ones too
        // Each root's icon-theme.cache, where it is up to date, read when the theme is first
        // asked; the folders of a root without one are listed.
        mutable std::vector<std::optional<TIconThemeCache>> caches;
        std::vector<TDirectory> directories;
        // The same folders by size, smallest and largest first, in the index's order within a size:
        // the first that holds a name is then the one the rule wants, and no folder past it need
        // be listed.
        std::vector<int> bySizeUp;
        std::vector<int> bySizeDown;
    };
    std::optional<QString> FindIn(const TTheme& theme, const QString& name, int iconSize) const;
    // The names of the files in `folder`, UTF-8, read once, the first time a name is looked up there.
    const std::unordered_set<std::string>& Listing(const QString& folder) const;

    std::vector<TTheme> themes_;
    mutable std::unordered_map<QString, std::unordered_set<std::string>> listings_;
};
