#include "rgba_picture.h"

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
