#include "doctor/depth_map.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Each pixel's chessboard distance to the nearest '.' of `rows`, by looking at every one.
std::vector<int> BruteForce(const std::vector<std::string>& rows)
{
    const int height = int(rows.size()), width = int(rows[0].size());
    std::vector<int> depth(std::size_t(width * height), kFarDepth);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            for (int ty = 0; ty < height; ++ty)
                for (int tx = 0; tx < width; ++tx)
                    if (rows[std::size_t(ty)][std::size_t(tx)] == '.')
                        depth[std::size_t(y * width + x)] =
                            std::min(depth[std::size_t(y * width + x)], std::max(std::abs(tx - x), std::abs(ty - y)));
    return depth;
}

// The measure in a grid with a margin of `margin` cells, read back without it.
std::vector<int> Measured(const std::vector<std::string>& rows, int margin)
{
    const int height = int(rows.size()), width = int(rows[0].size());
    const int stride = width + 2 * margin;
    std::vector<int> grid(std::size_t(stride * (height + 2 * margin)), kFarDepth);
    const std::size_t first = std::size_t(margin * stride + margin);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (rows[std::size_t(y)][std::size_t(x)] == '.')
                grid[first + std::size_t(y * stride + x)] = 0;
    MeasureChessboardDepth(grid, first, width, height, stride);
    std::vector<int> depth;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            depth.push_back(grid[first + std::size_t(y * stride + x)]);
    return depth;
}

// A transparent pixel at every edge and corner, alone, so that each pass must carry it across the
// whole picture both ways.
TEST(DepthMap, IsTheChessboardDistanceFromEveryEdge)
{
    const std::vector<std::vector<std::string>> pictures = {
        {".#####", "######", "######", "######"},  // top left
        {"#####.", "######", "######", "######"},  // top right
        {"######", "######", "######", ".#####"},  // bottom left: column 0 on the way back
        {"######", "######", "######", "#####."},  // bottom right
        {"######", ".#####", "######", "######"},  // left edge
        {"######", "#####.", "######", "######"},  // right edge
        {"##.###", "######", "######", "######"},  // top edge
        {"######", "######", "######", "###.##"},  // bottom edge
        {"#.####", "######", "####.#", "######"},  // two, the nearer wins
        {"#"},  // one pixel, nothing transparent
        {"######"},  // one row
        // Wider than a row of bits: measured pass by pass.
        {std::string(69, '#') + ".", std::string(70, '#'), "." + std::string(69, '#')},
        {std::string(64, '#'), std::string(63, '#') + "."},  // the widest measured a row a word
    };
    for (const auto& rows : pictures)
        for (const int margin : {1, 2}) {
            std::string shown;
            for (const std::string& row : rows)
                shown += row + "/";
            EXPECT_EQ(Measured(rows, margin), BruteForce(rows)) << shown << " margin " << margin;
        }
}

}  // namespace
