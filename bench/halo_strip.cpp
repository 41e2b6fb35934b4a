/*
 * Draws a disc in each 32 x 32 cell and blends its rim with a magenta key.
 */
#include "halo_strip.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

TBitmap HaloStrip(int icons)
{
    TBitmap strip;
    strip.SetSize(32 * icons, 32);
    for (int icon = 0; icon < icons; ++icon)
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) {
                // Full cover within 11.5 of the centre, none from 12.5: at 12 it is 0.5, turning
                // red 0 into 128.
                const double cover = std::clamp(12.5 - std::hypot(x + 0.5 - 16, y + 0.5 - 16), 0.0, 1.0);
                const auto blend = [&](int artwork, int key) {
                    return std::uint8_t(std::lround(cover * artwork + (1 - cover) * key));
                };
                strip.SetPixel(32 * icon + x, y, RGB(blend(icon % 18 * 12, 255), blend(120, 0), blend(40, 255)));
            }
    return strip;
}
