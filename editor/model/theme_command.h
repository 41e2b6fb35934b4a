#pragma once

#include "artwork_icon.h"

#include <QString>

// What tovrin-skin-builder --from-theme writes without a window. An empty name writes nothing there.
struct TThemeSaves {
    QString theme;
    QString output;  // --save: the light skin
    QString sourceOutput;  // --save-source: the artwork, as a skin source
    QString darkOutput;  // --save-dark: the dark skin
    // --dark-theme: where the dark artwork comes from; empty for the theme's dark sibling, else the
    // theme itself (DarkArtworkTheme).
    QString darkTheme;
    // Whether the skin has dark artwork at all: a dark skin, a dark theme or a source was asked for.
    bool withDark = false;
    TArtworkSettings settings;
    TArtworkSettings darkSettings {kDarkToolbarFace, kDefaultAlphaThreshold};
};

// The skin from the theme, flattened with the settings, written where `saves` says; the dark skin
// is the dark artwork's theme flattened with the dark settings, so that it is the file
// --from-theme of that theme gives with them. The skin source keeps the dark artwork of each slot
// where it is not the light one. Reports on standard error; returns the exit status, 0 or 1.
int SaveThemeSkin(const TThemeSaves& saves);
