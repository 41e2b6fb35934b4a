/*
 * Chooses the theme dark artwork is taken from. A dark theme given by the caller wins; otherwise
 * the installed themes are listed and searched by name, and the theme itself is the last resort.
 */
#include "model/theme_siblings.h"

#include <algorithm>

bool IsDarkSiblingName(const QString& name, const QString& candidate)
{
    // Without the check for empty, a candidate called just "-Dark" would pass as the sibling of a
    // nameless theme.
    return !name.isEmpty() && std::any_of(kDarkSuffixes.begin(), kDarkSuffixes.end(), [&](const QString& suffix) {
        return candidate.compare(name + suffix, Qt::CaseInsensitive) == 0;
    });
}

std::optional<TIconThemeInfo> DarkSibling(const QString& theme, const std::vector<TIconThemeInfo>& installed)
{
    const auto own = std::find_if(installed.begin(), installed.end(),
                                  [&](const TIconThemeInfo& info) { return info.id == theme || info.name == theme; });
    // A theme absent from the list is still searched for, with the given text serving as both
    // folder and display name.
    const TIconThemeInfo named = own != installed.end() ? *own : TIconThemeInfo {theme, theme};
    for (const auto& sameName : {&TIconThemeInfo::id, &TIconThemeInfo::name}) {
        const auto sibling = std::find_if(installed.begin(), installed.end(), [&](const TIconThemeInfo& info) {
            return info.id != named.id && IsDarkSiblingName(named.*sameName, info.*sameName);
        });
        if (sibling != installed.end())
            return *sibling;
    }
    return std::nullopt;
}

QString DarkArtworkTheme(const QString& theme, const QString& darkTheme, const QStringList& searchPaths)
{
    if (!darkTheme.isEmpty())
        return darkTheme;
    const std::optional<TIconThemeInfo> sibling = DarkSibling(theme, InstalledIconThemes(searchPaths));
    return sibling ? sibling->id : theme;
}
