#include "model/icon_theme.h"

#include "errors.h"
#include "model/artwork_files.h"
#include "model/theme_lookup.h"
#include "seam/qt_conversions.h"
#include "skin_strip.h"
#include "slot_icon_names.h"

#include <QDir>
#include <QIcon>
#include <QSettings>

#include <algorithm>

namespace {

// A plain grey tile, for a slot that not even image-missing fills.
TRgbaPicture Placeholder()
{
    TRgbaPicture picture(kIconSize, kIconSize);
    for (int y = 4; y < 28; ++y)
        for (int x = 4; x < 28; ++x) {
            const bool rim = x == 4 || y == 4 || x == 27 || y == 27;
            picture.SetPixel(x, y, rim ? TRgba{128, 128, 128, 255} : TRgba{220, 220, 220, 255});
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
    QString dataDirs = qEnvironmentVariable("XDG_DATA_DIRS");
    if (dataDirs.isEmpty())
        dataDirs = "/usr/local/share:/usr/share";
    for (const QString& dir : dataDirs.split(QDir::listSeparator(), Qt::SkipEmptyParts))
        add(dir + "/icons");
    add("/usr/share/pixmaps");
    return paths;
}

std::vector<TIconThemeInfo> InstalledIconThemes(const QStringList& searchPaths)
{
    std::vector<TIconThemeInfo> themes;
    for (const QString& path : searchPaths)
        for (const QString& id : QDir(path).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            const QString index = path + "/" + id + "/index.theme";
            if (!QFile::exists(index) || std::any_of(themes.begin(), themes.end(), [&](const TIconThemeInfo& known) { return known.id == id; }))
                continue;
            QSettings settings(index, QSettings::IniFormat);
            settings.beginGroup("Icon Theme");
            // Lists are comma-separated, which QSettings reads as string lists.
            const auto text = [&](const char* key) { return settings.value(key).toStringList().join(","); };
            if (text("Directories").isEmpty() || text("Hidden") == "true")
                continue;
            themes.push_back({id, text("Name").isEmpty() ? id : text("Name")});
        }
    std::sort(themes.begin(), themes.end(), [](const TIconThemeInfo& a, const TIconThemeInfo& b) {
        return QString::localeAwareCompare(a.name, b.name) < 0;
    });
    return themes;
}

TThemeSkin BuildThemeSkin(const QString& theme, const QStringList& searchPaths, const TArtworkSettings& settings)
{
    // A theme named by its display name is looked up by its folder's.
    QString id;
    for (const TIconThemeInfo& installed : InstalledIconThemes(searchPaths))
        if (installed.id == theme || (id.isEmpty() && installed.name == theme))
            id = installed.id;
    if (id.isEmpty())
        throw EImageError("Icon theme \"" + theme.toStdString() + "\" is not installed");
    const TThemeLookup lookup(id, searchPaths);
    auto read = [](const QString& file) { return ReadArtworkFile(file.toStdString(), kIconSize).picture; };
    TThemeSkin skin;
    for (const TSlotIconNames& slot : kSlotIconNames) {
        std::optional<QString> file;
        for (std::string_view name : slot.names)
            if (!name.empty() && (file = lookup.Find(ToQString(name), kIconSize)))
                break;
        TRgbaPicture picture;
        if (file) {
            picture = read(*file);
        } else {
            skin.missing.push_back(slot.number);
            const std::optional<QString> missing = lookup.Find("image-missing", kIconSize);
            picture = missing ? read(*missing) : Placeholder();
        }
        skin.icons.push_back(IconFromArtwork(picture, settings));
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
