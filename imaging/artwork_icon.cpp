/*
 * Brings artwork to the icon's square by keeping, centring or scaling it, and flattens it to
 * key-colour pixels.
 */
#include "artwork_icon.h"

#include "scale.h"

#include "skin_strip.h"
#include <algorithm>

namespace {

bool FitsIcon(const TRgbaPicture& artwork)
{
    return artwork.Width() == kIconSize && artwork.Height() == kIconSize;
}

}  // namespace

bool CanCentre(int width, int height)
{
    return width <= kIconSize && height <= kIconSize;
}

TFit DefaultFit(int width, int height)
{
    // The smaller side decides: 24 × 24 is centred, but 32 × 16 is scaled, as 16 is below 22.
    return CanCentre(width, height) && std::min(width, height) >= kCentreSmallest ? TFit::Centre : TFit::Scale;
}

TRgbaPicture ArtworkAtIconSize(const TRgbaPicture& artwork, TFit fit)
{
    if (FitsIcon(artwork))
        return artwork;
    if (fit == TFit::Centre && CanCentre(artwork.Width(), artwork.Height()))
        return CentreInSquare(artwork, kIconSize);
    return ScaleToSquare(artwork, kIconSize);
}

TBitmap IconFromArtwork(const TRgbaPicture& artwork, const TArtworkSettings& settings)
{
    // A picture of the icon's size is flattened as it is, without a copy.
    if (FitsIcon(artwork))
        return FlattenToKey(artwork, settings.matte, settings.threshold);
    // Other sizes are scaled here, never centred: to keep a centred fit, pass the result of
    // ArtworkAtIconSize, which takes the branch above.
    return FlattenToKey(ScaleToSquare(artwork, kIconSize), settings.matte, settings.threshold);
}
