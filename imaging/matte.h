#pragma once

// The matte rule: how soft-edged artwork becomes a key-colour picture. A key-colour picture holds
// no partial transparency, so an edge pixel can look right only when it was blended with the colour
// it will be shown on. The rule blends every kept pixel with that colour, the matte, and makes the
// rest the key colour.

#include "bitmap.h"
#include "color.h"
#include "rgba_picture.h"

// Pixels with less alpha than this become transparent.
constexpr int kDefaultAlphaThreshold = 128;
// What an opaque pixel that came out exactly the key colour becomes, so that artwork never turns
// transparent by accident: one step away in blue.
constexpr TColor kKeyColorNudged = RGB(255, 0, 254);

// An opaque colour as a key-colour picture may hold it: the key colour itself is nudged.
constexpr TColor OffKey(TColor color)
{
    return color == clFuchsia ? kKeyColorNudged : color;
}

// round((c·a + m·(255 − a)) / 255) per channel.
TColor CompositeOverMatte(TRgba pixel, TColor matte);

// A picture of the same size: the key colour where alpha is below `threshold` (0 keeps every
// pixel, 256 none), elsewhere the pixel composited over `matte`, nudged off the key colour.
TBitmap FlattenToKey(const TRgbaPicture& picture, TColor matte = clBtnFace, int threshold = kDefaultAlphaThreshold);
