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

// How a picture of another size than the icon's comes to it: scaled to fit (ScaleToSquare), or,
// when it is no bigger, centred at its own size (CentreInSquare).
enum class TFit { Scale, Centre };
// Whether a picture may be centred: it fits inside the icon.
bool CanCentre(int width, int height);
// What suits a picture best: a bigger one is scaled down; a smaller one is centred at its own size
// when it is at least kCentreSmallest pixels a side (22 and 24 are drawn to be seen at their
// size), and scaled up when it is smaller still (16 would be lost in the icon).
constexpr int kCentreSmallest = 22;
TFit DefaultFit(int width, int height);

// Artwork as a slot keeps it: a picture of another size brought to 32 × 32 as `fit` says (a
// picture too big to centre is scaled).
TRgbaPicture ArtworkAtIconSize(const TRgbaPicture& artwork, TFit fit = TFit::Scale);

// Artwork as a 32 × 32 key-colour icon: ArtworkAtIconSize, then the matte rule flattens it with the
// settings.
TBitmap IconFromArtwork(const TRgbaPicture& artwork, const TArtworkSettings& settings);
