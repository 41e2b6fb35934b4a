#pragma once

#include <cstddef>
#include <span>

// What a cell not yet measured holds: further than any picture is wide.
inline constexpr int kFarDepth = 1 << 20;

// Steps through the 8 neighbours from each pixel to the nearest transparent one: a chessboard
// distance. `depth` is a grid of rows `stride` cells apart with a margin of at least one cell on
// every side of the picture, whose first pixel is at `first`; on entry transparent pixels hold 0
// and every other cell, the margin's too, kFarDepth. A picture of up to 64 × 64 pixels is grown
// from its transparent pixels a ring at a time, a row a word; a larger one is measured exactly in
// one pass forward and one back, each taking the row it comes from all at once, and then the row
// itself along its length.
void MeasureChessboardDepth(std::span<int> depth, std::size_t first, int width, int height, std::ptrdiff_t stride);
