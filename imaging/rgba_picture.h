#pragma once

#include "bitmap.h"
#include "color.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// One pixel of artwork: 8 bits a channel, straight (not premultiplied) alpha, 0 transparent.
struct TRgba {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    std::uint8_t alpha = 0;

    friend bool operator==(const TRgba&, const TRgba&) = default;
};
// Decoders write RGBA bytes straight into the pixels.
static_assert(sizeof(TRgba) == 4);

// Artwork as it comes in, before the matte rule makes a key-colour picture of it: Width × Height
// pixels, rows top to bottom.
class TRgbaPicture {
public:
    TRgbaPicture() = default;
    // A fully transparent picture.
    TRgbaPicture(int width, int height)
        : width_(width), height_(height), pixels_(std::size_t(width) * std::size_t(height))
    {
    }

    int Width() const { return width_; }
    int Height() const { return height_; }
    TRgba Pixel(int x, int y) const { return pixels_[Index(x, y)]; }
    void SetPixel(int x, int y, TRgba pixel) { pixels_[Index(x, y)] = pixel; }
    TRgba* ScanLine(int y) { return pixels_.data() + Index(0, y); }
    const TRgba* ScanLine(int y) const { return pixels_.data() + Index(0, y); }

    friend bool operator==(const TRgbaPicture&, const TRgbaPicture&) = default;

private:
    std::size_t Index(int x, int y) const { return std::size_t(y) * std::size_t(width_) + std::size_t(x); }

    int width_ = 0;
    int height_ = 0;
    std::vector<TRgba> pixels_;
};

inline TRgba OpaqueRgba(TColor color)
{
    return {GetRValue(color), GetGValue(color), GetBValue(color), 255};
}

// A picture with every pixel opaque.
TRgbaPicture OpaqueRgba(const TBitmap& bitmap);
// Whether some pixel of the picture is less than opaque.
bool AnyLessThanOpaque(const TRgbaPicture& picture);
