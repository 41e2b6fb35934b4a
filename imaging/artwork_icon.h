#pragma once

// The one rule from artwork to an icon. The window's imports, the icon themes, the headless
// theme skin and tovrin-skin all take it, so the same artwork gives the same pixels on every road.

#include "bitmap.h"
#include "color.h"
#include "matte.h"
#include "rgba_picture.h"

// How artwork is flattened; nothing keeps it between runs.
struct TArtworkSettings {
    // The archiver shows the icons on its own toolbar, so they are matted on its face, never on
    // the colours of the desktop this program runs on.
    TColor matte = clBtnFace;
    int threshold = kDefaultAlphaThreshold;

    friend bool operator==(const TArtworkSettings&, const TArtworkSettings&) = default;
};

// Artwork as a slot keeps it: a picture of another size fitted into 32 × 32 (ScaleToSquare).
TRgbaPicture ArtworkAtIconSize(const TRgbaPicture& artwork);

// Artwork as a 32 × 32 key-colour icon: ArtworkAtIconSize, then the matte rule flattens it with the
// settings.
TBitmap IconFromArtwork(const TRgbaPicture& artwork, const TArtworkSettings& settings);
