#include "model/icon_theme.h"

#include "errors.h"
#include "formats/reader_session.h"
#include "model/artwork_files.h"
#include "model/theme_index.h"
#include "model/theme_lookup.h"
#include "seam/icon_theme_folders.h"
#include "seam/qt_conversions.h"
#include "skin_strip.h"
#include "slot_icon_names.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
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
    // The user's own folders first, in the order freedesktop.org gives, whatever Qt's list holds
    // (headless, it may hold none of them).
    QStringList paths = UserIconThemeFolders();
    auto add = [&](const QString& path) {
        if (!paths.contains(path) && path != ":/icons")
            paths << path;
    };
    for (const QString& folder : QIcon::themeSearchPaths())
        add(folder);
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

namespace {

TThemeSkin ReadThemeSkin(const QString& theme, const QStringList& searchPaths, const TArtworkSettings& settings,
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
    if (id.isEmpty()) {
        // A folder of the name whose index is too big to read is there, and says why it is no theme.
        for (const QString& path : searchPaths)
            if (!theme.contains('/') && QFileInfo(path + "/" + theme + "/index.theme").isFile())
                throw EImageError("Icon theme \"" + theme.toStdString() +
                                  "\" cannot be read: its index.theme is larger than " +
                                  std::to_string(TThemeIndex::kMaxBytes >> 20) + " MiB");
        throw EImageError("Icon theme \"" + theme.toStdString() + "\" is not installed");
    }
    QElapsedTimer clock;
    clock.start();
    const auto cancel = [cancelled] { return cancelled && *cancelled; };
    const auto outOfTime = [&] { return clock.elapsed() >= qint64(kThemeReadingSeconds) * 1000; };
    // The walk of the theme's folders asks too, so that no folder or cache holds it past either.
    const TThemeLookup lookup(id, searchPaths, [&] { return cancel() || outOfTime(); });
    TThemeSkin skin;
    // One reader process for all the theme's drawings.
    TReaderSession readers;
    bool toldOutOfTime = false;
    const auto stopped = [&](const QString& slot) {
        if (!cancel() && outOfTime() && !std::exchange(toldOutOfTime, true))
            skin.unreadable.push_back("the theme's icons took longer than " + std::to_string(kThemeReadingSeconds) +
                                      " s to read; the slots from " + slot.toStdString() + " on are tiles");
        return cancel() || outOfTime();
    };
    // The first of the names whose file reads; each that does not is told, and the same name is
    // tried in the next theme of the chain.
    auto firstReadable = [&](const QString& slot, const std::vector<QString>& names) -> std::optional<TRgbaPicture> {
        TThemeLookup::TPassedOver failed;
        while (const std::optional<TThemeLookup::TFound> found = lookup.Find(names, kIconSize, failed)) {
            if (stopped(slot))
                return std::nullopt;
            // A cache may name what is no file (a pipe would never answer): the next theme's is tried.
            if (!QFileInfo(found->file).isFile()) {
                failed.emplace_back(found->theme, found->name);
                continue;
            }
            const int left = kThemeReadingSeconds - int(clock.elapsed() / 1000);
            try {
                return ReadArtworkFile(FileNameFromQt(found->file), kIconSize,
                                       std::max(1, std::min(left, kReaderWallSeconds)), cancelled, &readers)
                    .picture;
            } catch (const EImageError& error) {
                skin.unreadable.push_back(slot.toStdString() + ": " + FileNameFromQt(found->file) + ": " +
                                          error.what());
            }
            failed.emplace_back(found->theme, found->name);
        }
        stopped(slot);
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

}  // namespace

TThemeSkin BuildThemeSkin(const QString& theme, const QStringList& searchPaths, const TArtworkSettings& settings,
                          const std::atomic<bool>* cancelled)
{
    // Every file of a theme is read within its limits; memory running out all the same is told
    // in the program's words, not the library's.
    try {
        return ReadThemeSkin(theme, searchPaths, settings, cancelled);
    } catch (const std::bad_alloc&) {
        throw EImageError("Icon theme \"" + theme.toStdString() + "\" could not be read: there is not memory enough");
    }
}

QString SlotCaptions(const std::vector<int>& slotNumbers)
{
    QStringList captions;
    for (int slot : slotNumbers) {
        captions << ToQString(kSlots[std::size_t(slot)].caption);
    }
    return captions.join(", ");
}
