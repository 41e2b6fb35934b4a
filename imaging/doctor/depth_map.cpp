#include "doctor/depth_map.h"

#include "assertion.h"

#include <algorithm>

void MeasureChessboardDepth(std::span<int> depth, std::size_t first, int width, int height, std::ptrdiff_t stride)
{
    TOVRIN_ASSERT(first >= std::size_t(stride) + 1 &&
                      first + std::size_t(height) * std::size_t(stride) + std::size_t(width) <= depth.size(),
                  "a margin around the picture");
    int* const origin = depth.data() + first;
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
