#pragma once

#include "bitmap.h"

#include <cstdint>
#include <vector>

// The whole BMP file of a picture: 24 bits per pixel, uncompressed, rows bottom-up, no colour table.
// A picture without pixels raises "Invalid image size".
std::vector<std::uint8_t> EncodeBmp(const TBitmap& bitmap);
