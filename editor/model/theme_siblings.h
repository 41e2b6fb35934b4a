#pragma once

#include "model/icon_theme.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

// An icon theme's dark sibling: the theme drawn for dark panels beside it, whose folder name or
// display name (Name=) is the theme's own followed by a dark suffix, case aside (Breeze → Breeze
// Dark, Papirus → Papirus-Dark, elementary-xfce → elementary-xfce-dark).
inline const QStringList kDarkSuffixes = {" Dark", "-Dark", "-dark", "_dark"};

// Whether `candidate` is `name` with a dark suffix.
bool IsDarkSiblingName(const QString& name, const QString& candidate);

// The installed theme that is the dark sibling of `theme` (named by its folder or display name):
// by folder first, then by display name. Nothing when there is none.
std::optional<TIconThemeInfo> DarkSibling(const QString& theme, const std::vector<TIconThemeInfo>& installed);

// The theme the dark artwork of a skin from `theme` comes from: `darkTheme` where given, else the
// dark sibling, else `theme` itself.
QString DarkArtworkTheme(const QString& theme, const QString& darkTheme, const QStringList& searchPaths);
