#pragma once

// Small pictures for tests, and a picture's colours as a list to compare.

#include "bitmap.h"
#include "rgba_picture.h"

#include <algorithm>
#include <cmath>
#include <vector>

inline TBitmap Filled(TColor colour, int width, int height)
{
    TBitmap bitmap;
    bitmap.SetSize(width, height);
    bitmap.SetBrushColor(colour);
    bitmap.FillRect({0, 0, width, height});
    return bitmap;
}

// Every pixel, top row first.
inline std::vector<TColor> Pixels(const TBitmap& bitmap)
{
    std::vector<TColor> out;
    for (int y = 0; y < bitmap.Height(); ++y)
        for (int x = 0; x < bitmap.Width(); ++x)
            out.push_back(bitmap.Pixel(x, y));
    return out;
}

// A disc with a soft rim and a faint shadow: every alpha from 0 to 255 occurs.
inline TRgbaPicture SoftArtwork(int size, TRgba colour)
{
    TRgbaPicture picture(size, size);
    const double centre = (size - 1) / 2.0;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const double distance = std::hypot(x - centre, y - centre) / (size / 2.0);
            const double alpha = std::clamp((1.0 - distance) * 3.0, 0.0, 1.0);
            const auto shade = std::uint8_t(std::clamp(40 + 3 * x, 0, 255));
            picture.SetPixel(x, y, {colour.red, shade, colour.blue, std::uint8_t(std::lround(alpha * 255))});
        }
    return picture;
}
