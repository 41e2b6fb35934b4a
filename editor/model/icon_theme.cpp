#include "model/icon_theme.h"

#include "errors.h"
#include "model/artwork_files.h"
#include "model/theme_index.h"
#include "model/theme_lookup.h"
#include "seam/icon_theme_folders.h"
#include "seam/qt_conversions.h"
#include "skin_strip.h"
#include "slot_icon_names.h"

#include <QDir>
#include <QElapsedTimer>
#include <QIcon>

#include <algorithm>
#include <utility>

namespace {

// A plain grey tile, for a slot that not even image-missing fills.
TRgbaPicture Placeholder()
{
    TRgbaPicture picture(kIconSize, kIconSize);
    for (int y = 4; y < 28; ++y)
        for (int x = 4; x < 28; ++x) {
            const bool rim = x == 4 || y == 4 || x == 27 || y == 27;
            picture.SetPixel(x, y, rim ? TRgba {128, 128, 128, 255} : TRgba {220, 220, 220, 255});
        }
    return picture;
}

}  // namespace

QStringList IconThemeSearchPaths()
{
    QStringList paths = QIcon::themeSearchPaths();
    paths.removeAll(":/icons");
    auto add = [&](const QString& path) {
        if (!paths.contains(path))
            paths << path;
    };
    add(QDir::homePath() + "/.icons");
    for (const QString& folder : SystemIconThemeFolders())
        add(folder);
    return paths;
}

std::vector<TIconThemeInfo> InstalledIconThemes(const QStringList& searchPaths)
{
    std::vector<TIconThemeInfo> themes;
    for (const QString& path : searchPaths)
        for (const QString& id : QDir(path).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            if (std::any_of(themes.begin(), themes.end(), [&](const TIconThemeInfo& known) { return known.id == id; }))
                continue;
            const std::optional<TThemeIndex> index = TThemeIndex::Read(path + "/" + id + "/index.theme");
            if (!index || index->List("Icon Theme", "Directories").isEmpty() ||
                index->Text("Icon Theme", "Hidden") == "true")
                continue;
            const QString name = index->Text("Icon Theme", "Name");
            themes.push_back({id, name.isEmpty() ? id : name});
        }
    std::sort(themes.begin(), themes.end(), [](const TIconThemeInfo& a, const TIconThemeInfo& b) {
        return QString::localeAwareCompare(a.name, b.name) < 0;
    });
    return themes;
}

TThemeSkin BuildThemeSkin(const QString& theme, const QStringList& searchPaths, const TArtworkSettings& settings,
                          const std::atomic<bool>* cancelled)
{
    // A theme is named by its folder, or else by its display name, which takes reading them all.
    QString id;
    for (const QString& path : searchPaths)
        if (id.isEmpty() && !theme.contains('/') && TThemeIndex::Readable(path + "/" + theme + "/index.theme"))
            id = theme;
    if (id.isEmpty())
        for (const TIconThemeInfo& installed : InstalledIconThemes(searchPaths))
            if (id.isEmpty() && installed.name == theme)
                id = installed.id;
    if (id.isEmpty())
        throw EImageError("Icon theme \"" + theme.toStdString() + "\" is not installed");
    const TThemeLookup lookup(id, searchPaths);
    TThemeSkin skin;
    QElapsedTimer clock;
    clock.start();
    bool outOfTime = false;
    // The first of the names whose file reads; each that does not is told, and the next is tried.
    auto firstReadable = [&](const QString& slot, std::vector<QString> names) -> std::optional<TRgbaPicture> {
        while (const std::optional<TThemeLookup::TFound> found = lookup.Find(names, kIconSize)) {
            const int left = kThemeReadingSeconds - int(clock.elapsed() / 1000);
            if (left <= 0 || (cancelled && *cancelled)) {
                if (!std::exchange(outOfTime, true) && !(cancelled && *cancelled))
                    skin.unreadable.push_back("the theme's icons took longer than " +
                                              std::to_string(kThemeReadingSeconds) + " s to read; the slots from " +
                                              slot.toStdString() + " on are tiles");
                return std::nullopt;
            }
            try {
                return ReadArtworkFile(FileNameFromQt(found->file), kIconSize, std::min(left, kReaderWallSeconds))
                    .picture;
            } catch (const EImageError& error) {
                skin.unreadable.push_back(slot.toStdString() + ": " + FileNameFromQt(found->file) + ": " +
                                          error.what());
            }
            std::erase(names, found->name);
        }
        return std::nullopt;
    };
    for (const TSlotIconNames& slot : kSlotIconNames) {
        const QString caption = ToQString(kSlots[std::size_t(slot.number)].caption);
        std::vector<QString> names;
        for (std::string_view name : slot.names)
            if (!name.empty())
                names.push_back(ToQString(name));
        std::optional<TRgbaPicture> picture = firstReadable(caption, names);
        if (!picture) {
            skin.missing.push_back(slot.number);
            picture = firstReadable(caption, {"image-missing"});
        }
        TRgbaPicture source = ArtworkAtIconSize(picture ? *picture : Placeholder());
        skin.icons.push_back(IconFromArtwork(source, settings));
        skin.sources.push_back(std::move(source));
    }
    return skin;
}

QString SlotCaptions(const std::vector<int>& slotNumbers)
{
    QStringList captions;
    for (int slot : slotNumbers) {
        captions << ToQString(kSlots[std::size_t(slot)].caption);
    }
    return captions.join(", ");
}
