#pragma once

// Clean artwork as a good drawing program makes it: shapes drawn large and scaled down to 32 × 32
// with a box, a bilinear or a Lanczos filter. Their edges are real blends with the transparent
// background, and a Lanczos filter rings inside them by a level or two: only the edges are soft.

#include "rgba_picture.h"

#include <string>
#include <vector>

enum class TResampleFilter { Box, Bilinear, Lanczos };

struct TResampledShape {
    std::string name;  // "disc 1E5AC8, lanczos"
    TRgbaPicture artwork;  // 32 × 32, straight alpha
    // The same drawing made over the key colour and scaled as an opaque picture, as a program that
    // knows no alpha scales it: where the filter rings outside the shape, faint rings of blends
    // with the shape lie around it, with the key between them.
    TBitmap overKey;
    // For each pixel in row order, whether the filter took it from the shape alone: no background
    // weighs in it, so that it is opaque artwork, however it rings.
    std::vector<bool> inside;
};

// Every shape (discs, rings, gradients, letters) in a few colours, through every filter.
std::vector<TResampledShape> ResampledShapes();
