/*
 * Copies a bitmap into RGBA row by row, taking each colour as it stands, so key-colour pixels come
 * out opaque too, and scans a picture until the first pixel whose alpha is not 255.
 */
#include "rgba_picture.h"

#include <algorithm>

TRgbaPicture OpaqueRgba(const TBitmap& bitmap)
{
    TRgbaPicture picture(bitmap.Width(), bitmap.Height());
    for (int y = 0; y < bitmap.Height(); ++y) {
        const TColor* in = bitmap.ScanLine(y);
        TRgba* out = picture.ScanLine(y);
        for (int x = 0; x < bitmap.Width(); ++x)
            out[x] = OpaqueRgba(in[x]);
    }
    return picture;
}

// A picture without pixels gives false.
bool AnyLessThanOpaque(const TRgbaPicture& picture)
{
    for (int y = 0; y < picture.Height(); ++y)
        if (std::any_of(picture.ScanLine(y), picture.ScanLine(y) + picture.Width(),
                        [](const TRgba& pixel) { return pixel.alpha != 255; }))
            return true;
    return false;
}
