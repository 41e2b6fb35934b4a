#pragma once

#include "bitmap.h"

#include <cstdint>
#include <vector>

// The picture as an 8-bit RGB PNG file, through libspng. A picture without pixels raises
// "Invalid image size".
std::vector<std::uint8_t> EncodePng(const TBitmap& bitmap);
