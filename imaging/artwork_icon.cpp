#include "artwork_icon.h"

#include "scale.h"
#include "skin_strip.h"

TBitmap IconFromArtwork(const TRgbaPicture& artwork, const TArtworkSettings& settings)
{
    const bool fits = artwork.Width() == kIconSize && artwork.Height() == kIconSize;
    return FlattenToKey(fits ? artwork : ScaleToSquare(artwork, kIconSize), settings.matte, settings.threshold);
}
