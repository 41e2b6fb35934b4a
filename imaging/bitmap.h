#pragma once

#include "color.h"
#include "platform/safe_file.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <vector>

struct TCutShort;

// A rectangle from (Left, Top) inclusive to (Right, Bottom) exclusive.
struct TRect {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;
};

// Leaves new elements uninitialised, so that a decoder that writes every pixel
// does not pay for clearing the picture first.
template <typename T> struct TDefaultInitAllocator : std::allocator<T> {
    template <typename U> struct rebind {
        using other = TDefaultInitAllocator<U>;
    };
    using std::allocator<T>::allocator;
    template <typename U> void construct(U* place) noexcept { ::new (static_cast<void*>(place)) U; }
    template <typename U, typename... Args> void construct(U* place, Args&&... args)
    {
        ::new (static_cast<void*>(place)) U(std::forward<Args>(args)...);
    }
};

using TPixels = std::vector<TColor, TDefaultInitAllocator<TColor>>;
// A file made in memory by an encoder that writes every byte of it.
using TFileBytes = std::vector<std::uint8_t, TDefaultInitAllocator<std::uint8_t>>;

// A picture: Width × Height colours, 8 bits a channel, rows top to bottom.
class TBitmap {
public:
    TBitmap() = default;

    int Width() const { return width_; }
    int Height() const { return height_; }
    // Resizing keeps the pixels that lie inside both sizes; new pixels are black.
    void SetWidth(int width) { SetSize(width, height_); }
    void SetHeight(int height) { SetSize(width_, height); }
    void SetSize(int width, int height);

    TColor Pixel(int x, int y) const { return pixels_[Index(x, y)]; }
    void SetPixel(int x, int y, TColor color) { pixels_[Index(x, y)] = color; }
    TColor* ScanLine(int y) { return pixels_.data() + Index(0, y); }
    const TColor* ScanLine(int y) const { return pixels_.data() + Index(0, y); }

    // The drawing surface's fill colour and its one painting operation.
    void SetBrushColor(TColor color) { brushColor_ = color; }
    void FillRect(const TRect& rect);

    // A failed load raises and leaves the picture as it was.
    // A file cut short inside its pixels loads with the missing ones black; `cutShort`, where
    // given, says how many rows were missing.
    void LoadFromFile(const std::filesystem::path& fileName, TCutShort* cutShort = nullptr);
    void LoadFromMemory(std::span<const std::uint8_t> bytes, TCutShort* cutShort = nullptr);
    // Replaces the file only once every byte is written; see safe_file.h.
    void SaveToFile(const std::filesystem::path& fileName, TPipeWithoutReader pipe = TPipeWithoutReader::Wait) const;
    TFileBytes SaveToMemory() const;

    // Takes over a decoded picture; `pixels` holds exactly width × height colours.
    void Assign(int width, int height, TPixels&& pixels);

    friend bool operator==(const TBitmap& a, const TBitmap& b)
    {
        return a.width_ == b.width_ && a.height_ == b.height_ && a.pixels_ == b.pixels_;
    }

private:
    std::size_t Index(int x, int y) const { return std::size_t(y) * std::size_t(width_) + std::size_t(x); }

    int width_ = 0;
    int height_ = 0;
    TPixels pixels_;
    TColor brushColor_ = clWhite;
};
