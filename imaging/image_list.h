#pragma once

#include "bitmap.h"
#include "color.h"

#include <cstdint>
#include <functional>
#include <map>
#include <span>
#include <vector>

// The skin being built: an ordered list of equal-sized icons, each a colour image with a 1-bit
// transparency mask, and the observers that show it.
class TImageList {
public:
    // What one change did: the icons at [first, first + removed) gave way to `added` new ones,
    // which stand at [first, first + added); the icons behind them moved by added − removed.
    struct TChange {
        int first = 0;
        int removed = 0;
        int added = 0;
        friend bool operator==(const TChange&, const TChange&) = default;
    };
    using TChangeHandler = std::function<void(const TChange&)>;

    // The class's own cell size is 16 × 16; the skin's 32 × 32 is set by its owner.
    TImageList() = default;
    TImageList(int width, int height) : width_(width), height_(height) { }

    int Width() const { return width_; }
    int Height() const { return height_; }
    int Count() const { return int(icons_.size()); }

    // Cuts the picture into cells of Width columns and appends one icon a cell; a pixel of
    // `maskColor` becomes transparent. Returns the index of the first icon added.
    int AddMasked(const TBitmap& bitmap, TColor maskColor);
    // The cells of every picture, in order, as one change; a picture too small for a cell fails
    // with "Invalid image size" before any is added.
    int AddMasked(std::span<const TBitmap> bitmaps, TColor maskColor);
    void InsertMasked(int index, const TBitmap& bitmap, TColor maskColor);
    // The list becomes the picture's cells, as one change. A list that holds as many icons already
    // is refilled in its own storage, so that loading skin after skin allocates nothing; a picture
    // too small for a cell raises "Invalid image size" before anything changes.
    void AssignMasked(const TBitmap& bitmap, TColor maskColor);
    // Icon `index` becomes the picture's first cell, as one change; at Count the cell is appended.
    void ReplaceMasked(int index, const TBitmap& bitmap, TColor maskColor);
    void Delete(int index);
    void Clear();

    // Copies the opaque pixels of icon `index` to `target` at (x, y); transparent ones leave it.
    void Draw(TBitmap& target, int x, int y, int index) const;
    // The same picture as filling the icon's cell at (x, y) with `back` and then Draw, in one pass
    // that writes each pixel once: `back` where the icon is transparent.
    void DrawOnColor(TBitmap& target, int x, int y, int index, TColor back) const;
    // Makes `bitmap` Width × Height and draws icon `index` over what it holds.
    bool GetBitmap(int index, TBitmap& bitmap) const;

    // For the views: the colour and the transparency of one pixel of an icon.
    TColor Pixel(int index, int x, int y) const;
    bool Transparent(int index, int x, int y) const;

    // Every icon exactly, for keeping a state of the list and going back to it. Setting the
    // contents is one change.
    struct TIcon {
        // The colour of each pixel, with kTransparentBit set where the mask makes it transparent:
        // colours use only the low 24 bits, and one buffer an icon keeps allocations few. Sized
        // without a fill: cutting a cell writes every pixel.
        TPixels pixels;
        friend bool operator==(const TIcon&, const TIcon&) = default;
    };
    using TContents = std::vector<TIcon>;
    static constexpr TColor kTransparentBit = 0x80000000u;
    const TContents& Contents() const { return icons_; }
    void SetContents(TContents contents);
    // The icons at [first, first + removed) become `added`, as one change.
    void Splice(int first, int removed, TContents added);

    // Every change calls each handler once, with what it changed; the token takes the handler off
    // again.
    int Subscribe(TChangeHandler handler);
    void Unsubscribe(int token);

private:
    // The number of whole cells in the picture; "Invalid image size" when it has none.
    std::size_t CellsIn(const TBitmap& bitmap) const;
    void CutCell(const TBitmap& bitmap, std::size_t cell, TColor maskColor, TIcon& icon) const;
    std::vector<TIcon> CutCells(const TBitmap& bitmap, TColor maskColor) const;
    const TIcon& IconAt(int index) const;
    void Changed(TChange change);

    int width_ = 16;
    int height_ = 16;
    std::vector<TIcon> icons_;
    std::map<int, TChangeHandler> observers_;
    int nextToken_ = 0;
};
