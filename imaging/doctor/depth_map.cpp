#include "doctor/depth_map.h"

#include "assertion.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>

namespace {

// The largest picture measured a row a word.
constexpr int kMostRowBits = 64;

// Transparent pixels grown a ring at a time, each ring the 8 neighbours of what the rings before
// reached, a row a word: each pixel takes the step of the ring that reaches it. A picture the size
// of an icon needs a few rings, each a handful of operations a row, where the passes below walk
// every pixel one after the other.
void MeasureByRows(int* origin, int width, int height, std::ptrdiff_t stride)
{
    const std::uint64_t inside = width == kMostRowBits ? ~std::uint64_t(0) : (std::uint64_t(1) << width) - 1;
    std::array<std::uint64_t, kMostRowBits> reached {}, ring {};
    for (int y = 0; y < height; ++y) {
        const int* row = origin + y * stride;
        std::uint64_t bits = 0;
        for (int x = 0; x < width; ++x)
            bits |= std::uint64_t(row[x] == 0) << x;
        reached[std::size_t(y)] = bits;
    }
    for (int step = 1;; ++step) {
        bool grew = false;
        for (int y = 0; y < height; ++y) {
            std::uint64_t near = reached[std::size_t(y)];
            if (y > 0)
                near |= reached[std::size_t(y - 1)];
            if (y + 1 < height)
                near |= reached[std::size_t(y + 1)];
            ring[std::size_t(y)] = (near | near << 1 | near >> 1) & inside & ~reached[std::size_t(y)];
        }
        for (int y = 0; y < height; ++y) {
            std::uint64_t bits = ring[std::size_t(y)];
            grew = grew || bits;
            reached[std::size_t(y)] |= bits;
            for (; bits; bits &= bits - 1)
                origin[y * stride + std::countr_zero(bits)] = step;
        }
        if (!grew)
            return;
    }
}

}  // namespace

void MeasureChessboardDepth(std::span<int> depth, std::size_t first, int width, int height, std::ptrdiff_t stride)
{
    TOVRIN_ASSERT(first >= std::size_t(stride) + 1 &&
                      first + std::size_t(height) * std::size_t(stride) + std::size_t(width) <= depth.size(),
                  "a margin around the picture");
    int* const origin = depth.data() + first;
    if (width <= kMostRowBits && height <= kMostRowBits) {
        MeasureByRows(origin, width, height, stride);
        return;
    }
    const std::ptrdiff_t columns = width;
    auto fromRow = [columns](int* here, const int* from) {
        for (std::ptrdiff_t x = 0; x < columns; ++x)
            here[x] = std::min(here[x], std::min({from[x - 1], from[x], from[x + 1]}) + 1);
    };
    for (int y = 0; y < height; ++y) {
        int* here = origin + y * stride;
        fromRow(here, here - stride);
        for (std::ptrdiff_t x = 0; x < columns; ++x)
            here[x] = std::min(here[x], here[x - 1] + 1);
    }
    for (int y = height - 1; y >= 0; --y) {
        int* here = origin + y * stride;
        fromRow(here, here + stride);
        for (std::ptrdiff_t x = columns - 1; x >= 0; --x)
            here[x] = std::min(here[x], here[x + 1] + 1);
    }
}
