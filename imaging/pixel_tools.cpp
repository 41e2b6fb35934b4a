/*
 * Edits RGBA artwork in place, pixel by pixel. Contains is the bounds check that lines, fills,
 * outlines and moves lean on, so points off the picture may be produced freely and are dropped
 * later. Mirrors, turns and moves share Remap and differ just in the source point they name for a
 * target pixel. Where a result depends on neighbours or on other positions, it is read from a copy
 * taken before the first write.
 */
#include "pixel_tools.h"

#include "assertion.h"

#include <cstdlib>
#include <utility>

bool Contains(const TRgbaPicture& picture, TPoint point)
{
    return point.x >= 0 && point.y >= 0 && point.x < picture.Width() && point.y < picture.Height();
}

bool SameColour(TRgba a, TRgba b)
{
    return a == b || (a.alpha == 0 && b.alpha == 0);
}

std::vector<TPoint> LinePoints(TPoint from, TPoint to)
{
    std::vector<TPoint> points;
    const int dx = std::abs(to.x - from.x);
    const int dy = -std::abs(to.y - from.y);
    const int stepX = from.x < to.x ? 1 : -1;
    const int stepY = from.y < to.y ? 1 : -1;
    // From (0, 0) to (2, 1), dx is 2, dy is -1 and the error starts at 1; the points are (0, 0),
    // (1, 1) and (2, 1).
    int error = dx + dy;
    for (TPoint at = from;;) {
        points.push_back(at);
        if (at == to)
            break;
        // Both tests use the error from before the step, so both can pass and make a diagonal
        // step.
        const int twice = 2 * error;
        if (twice >= dy) {
            error += dy;
            at.x += stepX;
        }
        if (twice <= dx) {
            error += dx;
            at.y += stepY;
        }
    }
    return points;
}

void DrawLine(TRgbaPicture& picture, TPoint from, TPoint to, TRgba colour)
{
    for (const TPoint point : LinePoints(from, to))
        if (Contains(picture, point))
            picture.SetPixel(point.x, point.y, colour);
}

void FloodFill(TRgbaPicture& picture, TPoint seed, TRgba colour)
{
    if (!Contains(picture, seed))
        return;
    // Held by value, since the seed is the first pixel to be repainted.
    const TRgba target = picture.Pixel(seed.x, seed.y);
    // A pixel is visited once, so an area filled with a colour it still matches ends too.
    std::vector<bool> seen(std::size_t(picture.Width()) * std::size_t(picture.Height()));
    std::vector<TPoint> pending {seed};
    while (!pending.empty()) {
        const TPoint at = pending.back();
        pending.pop_back();
        // Neighbours are pushed unchecked, so this comes before the index: x = -1 would otherwise
        // land in the row above.
        if (!Contains(picture, at))
            continue;
        const std::size_t index = std::size_t(at.y) * std::size_t(picture.Width()) + std::size_t(at.x);
        if (seen[index] || !SameColour(picture.Pixel(at.x, at.y), target))
            continue;
        seen[index] = true;
        picture.SetPixel(at.x, at.y, colour);
        pending.insert(pending.end(), {{at.x + 1, at.y}, {at.x - 1, at.y}, {at.x, at.y + 1}, {at.x, at.y - 1}});
    }
}

void ReplaceColour(TRgbaPicture& picture, TRgba from, TRgba to)
{
    for (int y = 0; y < picture.Height(); ++y) {
        TRgba* row = picture.ScanLine(y);
        for (int x = 0; x < picture.Width(); ++x)
            if (SameColour(row[x], from))
                row[x] = to;
    }
}

void AddOutline(TRgbaPicture& picture, TRgba colour, int threshold)
{
    // Judged on a copy, or an outline pixel with enough alpha would count as shape and the outline
    // would spread.
    const TRgbaPicture before = picture;
    auto inShape = [&](int x, int y) { return Contains(before, {x, y}) && int(before.Pixel(x, y).alpha) >= threshold; };
    for (int y = 0; y < picture.Height(); ++y)
        for (int x = 0; x < picture.Width(); ++x) {
            if (inShape(x, y))
                continue;
            bool touches = false;
            for (int dy = -1; dy <= 1 && !touches; ++dy)
                for (int dx = -1; dx <= 1 && !touches; ++dx)
                    touches = inShape(x + dx, y + dy);
            if (touches)
                picture.SetPixel(x, y, colour);
        }
}

namespace {

// Each pixel taken from where `from` says it was.
template <typename TFrom> void Remap(TRgbaPicture& picture, TFrom from)
{
    const TRgbaPicture before = picture;
    for (int y = 0; y < picture.Height(); ++y)
        for (int x = 0; x < picture.Width(); ++x) {
            const TPoint source = from(x, y);
            // Mirrors and square turns stay inside the picture; a move is what brings in clear
            // pixels.
            picture.SetPixel(x, y, Contains(before, source) ? before.Pixel(source.x, source.y) : kClearPixel);
        }
}

}  // namespace

void MirrorHorizontally(TRgbaPicture& picture)
{
    const int last = picture.Width() - 1;
    Remap(picture, [last](int x, int y) { return TPoint {last - x, y}; });
}

void MirrorVertically(TRgbaPicture& picture)
{
    const int last = picture.Height() - 1;
    Remap(picture, [last](int x, int y) { return TPoint {x, last - y}; });
}

void RotateClockwise(TRgbaPicture& picture)
{
    TOVRIN_ASSERT(picture.Width() == picture.Height(), "a square picture turns in place");
    const int last = picture.Width() - 1;
    // In a 4 × 4 picture, (3, 0) takes from (0, 0): the top left goes to the top right.
    Remap(picture, [last](int x, int y) { return TPoint {y, last - x}; });
}

void RotateAnticlockwise(TRgbaPicture& picture)
{
    TOVRIN_ASSERT(picture.Width() == picture.Height(), "a square picture turns in place");
    const int last = picture.Width() - 1;
    // Here (0, 3) takes from (0, 0): the top left goes to the bottom left.
    Remap(picture, [last](int x, int y) { return TPoint {last - y, x}; });
}

void MoveBy(TRgbaPicture& picture, int dx, int dy)
{
    // The source lies against the move: with dx = 2, column 5 takes from column 3.
    Remap(picture, [dx, dy](int x, int y) { return TPoint {x - dx, y - dy}; });
}
