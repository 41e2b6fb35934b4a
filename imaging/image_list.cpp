/*
 * Cuts bitmaps into equal-sized icons and keeps them in one vector, with transparency folded into
 * the top bit of each stored pixel. Adding, replacing and inserting share one path: CellsIn checks
 * the picture, CutCell converts the pixels, the vector is altered, and Changed then tells the
 * observers. Cutting into temporaries comes before touching the list, so a rejected picture leaves
 * it as it was. Drawing reads the same buffers back through a clipping helper that both draw
 * methods share.
 */
#include "image_list.h"

#include "assertion.h"
#include "errors.h"

#include <algorithm>
#include <iterator>

// The result is at least 1, because a picture narrower than a cell has already thrown;
// ReplaceMasked relies on this when it takes the front cell. A picture 100 wide with 32-wide cells
// gives 3.
std::size_t TImageList::CellsIn(const TBitmap& bitmap) const
{
    // A list of empty cells could hold no icon; its cell count would divide by zero.
    if (width_ <= 0 || height_ <= 0 || bitmap.Height() < height_ || bitmap.Width() < width_)
        throw EInvalidImageSize();
    // Columns right of the last whole cell, and rows below the first Height, are not part of any icon.
    return std::size_t(bitmap.Width()) / std::size_t(width_);
}

void TImageList::CutCell(const TBitmap& bitmap, std::size_t cell, TColor maskColor, TIcon& icon) const
{
    // The sizes are copied so that the stores into the icon cannot be taken to change them.
    const std::size_t width = std::size_t(width_);
    const std::size_t height = std::size_t(height_);
    icon.pixels.resize(width * height);
    for (std::size_t y = 0; y < height; ++y) {
        // Cells lie side by side in the picture, so cell 2 of width 16 starts at column 32 of
        // every scan line, while the icon's own buffer is packed without gaps.
        const TColor* row = bitmap.ScanLine(int(y)) + cell * width;
        TColor* out = icon.pixels.data() + y * width;
        // A select, not a branch, so that the loop is vectorised whatever the icon's shape.
        for (std::size_t x = 0; x < width; ++x) {
            const TColor pixel = row[x];
            // The match is exact, and a matching pixel keeps only the flag: its colour is gone,
            // and Pixel later reports 0 for it.
            out[x] = pixel == maskColor ? kTransparentBit : pixel;
        }
    }
}

std::vector<TImageList::TIcon> TImageList::CutCells(const TBitmap& bitmap, TColor maskColor) const
{
    const std::size_t cells = CellsIn(bitmap);
    std::vector<TIcon> icons(cells);
    for (std::size_t cell = 0; cell < cells; ++cell)
        CutCell(bitmap, cell, maskColor, icons[cell]);
    return icons;
}

void TImageList::AssignMasked(const TBitmap& bitmap, TColor maskColor)
{
    const std::size_t cells = CellsIn(bitmap);
    // Built before the icons are altered, since Count would then give the new number. Going from 5
    // icons to a picture of 8 cells reports {0, 5, 8}.
    const TChange change {0, Count(), int(cells)};
    if (cells != icons_.size()) {
        icons_ = CutCells(bitmap, maskColor);
    } else {
        // Each icon already has its size: refilling it cannot fail part-way.
        for (std::size_t cell = 0; cell < cells; ++cell)
            CutCell(bitmap, cell, maskColor, icons_[cell]);
    }
    Changed(change);
}

int TImageList::AddMasked(const TBitmap& bitmap, TColor maskColor)
{
    std::vector<TIcon> cells = CutCells(bitmap, maskColor);
    // The old count is both the index of the first new icon and the start of the change: 10 icons
    // plus 3 cells report {10, 0, 3} and return 10.
    const int first = Count();
    icons_.insert(icons_.end(), std::make_move_iterator(cells.begin()), std::make_move_iterator(cells.end()));
    Changed({first, 0, Count() - first});
    return first;
}

int TImageList::AddMasked(std::span<const TBitmap> bitmaps, TColor maskColor)
{
    // Everything is gathered here first, so a bad picture late in the span throws with the list
    // untouched. An empty span still notifies, with nothing added.
    std::vector<TIcon> added;
    for (const TBitmap& bitmap : bitmaps) {
        std::vector<TIcon> cells = CutCells(bitmap, maskColor);
        added.insert(added.end(), std::make_move_iterator(cells.begin()), std::make_move_iterator(cells.end()));
    }
    const int first = Count();
    icons_.insert(icons_.end(), std::make_move_iterator(added.begin()), std::make_move_iterator(added.end()));
    Changed({first, 0, Count() - first});
    return first;
}

void TImageList::ReplaceMasked(int index, const TBitmap& bitmap, TColor maskColor)
{
    if (index < 0 || index > Count())
        throw EInvalidImageListIndex();
    std::vector<TIcon> cells = CutCells(bitmap, maskColor);
    // Must precede the push, which raises Count. With 5 icons, index 2 gives {2, 1, 1} and index 5
    // gives {5, 0, 1}.
    const TChange change {index, index == Count() ? 0 : 1, 1};
    if (index == Count())
        icons_.push_back(std::move(cells.front()));
    else
        icons_[std::size_t(index)] = std::move(cells.front());
    Changed(change);
}

void TImageList::InsertMasked(int index, const TBitmap& bitmap, TColor maskColor)
{
    // Count itself is accepted and appends, unlike in Delete, where an icon must exist at the
    // index.
    if (index < 0 || index > Count())
        throw EInvalidImageListIndex();
    std::vector<TIcon> cells = CutCells(bitmap, maskColor);
    const int added = int(cells.size());
    icons_.insert(icons_.begin() + index, std::make_move_iterator(cells.begin()), std::make_move_iterator(cells.end()));
    Changed({index, 0, added});
}

void TImageList::Delete(int index)
{
    if (index < 0 || index >= Count())
        throw EInvalidImageListIndex();
    icons_.erase(icons_.begin() + index);
    Changed({index, 1, 0});
}

void TImageList::SetContents(TContents contents)
{
    Splice(0, Count(), std::move(contents));
}

void TImageList::Splice(int first, int removed, TContents added)
{
    // The range is the caller's contract, so it is asserted here and not reported as
    // EInvalidImageListIndex.
    TOVRIN_ASSERT(first >= 0 && removed >= 0 && first + removed <= Count(), "a splice inside the list");
    const TChange change {first, removed, int(added.size())};
    const auto at = icons_.begin() + first;
    icons_.erase(at, at + removed);
    // The position is worked out again because the erase invalidated `at`. Observers hear of the
    // erase and the insert together, never of the shorter list between.
    icons_.insert(icons_.begin() + first, std::make_move_iterator(added.begin()), std::make_move_iterator(added.end()));
    Changed(change);
}

void TImageList::Clear()
{
    const TChange change {0, Count(), 0};
    icons_.clear();
    Changed(change);
}

const TImageList::TIcon& TImageList::IconAt(int index) const
{
    if (index < 0 || index >= Count())
        throw EInvalidImageListIndex();
    return icons_[std::size_t(index)];
}

namespace {

// Each row of icon `pixels` that lands inside `target` at (x, y): `write` gets the target's row and
// the icon's, both at the icon's column 0, and the columns from `left` up to `right` inside both.
template <typename TRowWriter>
void ForEachRowInside(TBitmap& target, int x, int y, int width, int height, const TColor* pixels, TRowWriter write)
{
    const int left = std::max(0, -x);
    // With x = 90 and a target 100 wide, a 16-wide icon stops at column 10; with x = -5 it starts
    // at column 5. An icon wholly outside gets an empty range, so nothing is written.
    const int right = std::min(width, target.Width() - x);
    const int top = std::max(0, -y);
    const int bottom = std::min(height, target.Height() - y);
    for (int row = top; row < bottom; ++row)
        write(target.ScanLine(y + row) + x, pixels + std::size_t(row) * std::size_t(width), left, right);
}

}  // namespace

void TImageList::Draw(TBitmap& target, int x, int y, int index) const
{
    ForEachRowInside(target, x, y, width_, height_, IconAt(index).pixels.data(),
                     [](TColor* out, const TColor* in, int left, int right) {
                         // Transparent pixels write back what the target holds: the same picture as a
                         // skipped write, without a branch per pixel.
                         for (int column = left; column < right; ++column) {
                             const TColor pixel = in[column];
                             out[column] = (pixel & kTransparentBit) ? out[column] : pixel;
                         }
                     });
}

void TImageList::DrawOnColor(TBitmap& target, int x, int y, int index, TColor back) const
{
    // IconAt runs before any row is visited, so a bad index throws with the target untouched.
    ForEachRowInside(target, x, y, width_, height_, IconAt(index).pixels.data(),
                     [back](TColor* out, const TColor* in, int left, int right) {
                         for (int column = left; column < right; ++column) {
                             const TColor pixel = in[column];
                             out[column] = (pixel & kTransparentBit) ? back : pixel;
                         }
                     });
}

bool TImageList::GetBitmap(int index, TBitmap& bitmap) const
{
    // A bad index is answered with false here, before the bitmap is resized, where Draw would
    // throw.
    if (index < 0 || index >= Count())
        return false;
    bitmap.SetHeight(height_);
    bitmap.SetWidth(width_);
    Draw(bitmap, 0, 0, index);
    return true;
}

TColor TImageList::Pixel(int index, int x, int y) const
{
    // Only the index is checked; x and y must lie inside the cell.
    return IconAt(index).pixels[std::size_t(y) * std::size_t(width_) + std::size_t(x)] & ~kTransparentBit;
}

bool TImageList::Transparent(int index, int x, int y) const
{
    return (IconAt(index).pixels[std::size_t(y) * std::size_t(width_) + std::size_t(x)] & kTransparentBit) != 0;
}

int TImageList::Subscribe(TChangeHandler handler)
{
    // Tokens only grow, so one is not handed out again after Unsubscribe, and the map's key order
    // calls handlers in the order they subscribed.
    observers_.emplace(nextToken_, std::move(handler));
    return nextToken_++;
}

void TImageList::Unsubscribe(int token)
{
    observers_.erase(token);
}

// Runs after the list has been altered, so a handler that reads it sees the new contents.
void TImageList::Changed(TChange change)
{
    for (const auto& [token, handler] : observers_)
        handler(change);
}
