#pragma once

// Small pictures for tests, and a picture's colours as a list to compare.

#include "bitmap.h"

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
