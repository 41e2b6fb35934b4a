#include "artwork_icon.h"

#include "scale.h"
#include "skin_strip.h"

namespace {

bool FitsIcon(const TRgbaPicture& artwork)
{
    return artwork.Width() == kIconSize && artwork.Height() == kIconSize;
}

}  // namespace

TRgbaPicture ArtworkAtIconSize(const TRgbaPicture& artwork)
{
    return FitsIcon(artwork) ? artwork : ScaleToSquare(artwork, kIconSize);
}

TBitmap IconFromArtwork(const TRgbaPicture& artwork, const TArtworkSettings& settings)
{
    // A picture of the icon's size is flattened as it is, without a copy.
    if (FitsIcon(artwork))
        return FlattenToKey(artwork, settings.matte, settings.threshold);
    return FlattenToKey(ScaleToSquare(artwork, kIconSize), settings.matte, settings.threshold);
}
