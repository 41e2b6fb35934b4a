/*
 * Turns artwork with soft alpha into opaque colours, one picture at a time: a pixel is dropped to
 * the key colour by its alpha or blended over the matte, channel by channel, in integer
 * arithmetic.
 */
#include "matte.h"

namespace {

// Colour 200 over matte 100 at alpha 128 gives (25600 + 12700 + 127) / 255 = 150.
std::uint8_t Blend(unsigned color, unsigned matte, unsigned alpha)
{
    // Adding half the divisor rounds to nearest; the sum is never half-way, as 255 is odd.
    return std::uint8_t((color * alpha + matte * (255 - alpha) + 127) / 255);
}

}  // namespace

TColor CompositeOverMatte(TRgba pixel, TColor matte)
{
    return RGB(Blend(pixel.red, GetRValue(matte), pixel.alpha), Blend(pixel.green, GetGValue(matte), pixel.alpha),
               Blend(pixel.blue, GetBValue(matte), pixel.alpha));
}

TBitmap FlattenToKey(const TRgbaPicture& picture, TColor matte, int threshold)
{
    TBitmap flat;
    flat.SetSize(picture.Width(), picture.Height());
    for (int y = 0; y < picture.Height(); ++y) {
        const TRgba* in = picture.ScanLine(y);
        TColor* out = flat.ScanLine(y);
        for (int x = 0; x < picture.Width(); ++x) {
            if (in[x].alpha < threshold) {
                out[x] = clFuchsia;
                continue;
            }
            out[x] = OffKey(CompositeOverMatte(in[x], matte));
        }
    }
    return flat;
}
