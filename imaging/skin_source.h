#pragma once

// The skin's artwork with its alpha: a 32 × 32 RGBA picture a slot, from which the artwork rule
// makes each key-colour icon with whatever matte the toolbar wants. On disk a skin source is
// those pictures side by side, in toolbar order: an RGBA strip 32 pixels high.

#include "bitmap.h"
#include "image_list.h"
#include "rgba_picture.h"

#include <span>
#include <vector>

// What a key-colour picture says of its artwork: key-colour pixels transparent, every other opaque.
TRgbaPicture SourceFromKeyPicture(const TBitmap& picture);
// The same for an icon of a slot list (`width` × `height`, as its list has them).
TRgbaPicture SourceFromIcon(const TImageList::TIcon& icon, int width, int height);

// Pixels neither opaque nor fully transparent: what only a source keeps, and a skin loses.
int PartlyTransparentPixels(const TRgbaPicture& picture);

// The slots' pictures side by side; an empty skin has none to put side by side, which raises
// "Invalid image size".
TRgbaPicture ComposeSourceStrip(std::span<const TRgbaPicture> sources);
// A strip's cells. A picture that is not one row of 1 to 18 whole 32 × 32 cells raises
// "The skin source is W × H; a skin source is 32 pixels high and 32 pixels wide for each of 1 to 18
// slots".
std::vector<TRgbaPicture> CutSourceStrip(const TRgbaPicture& strip);
