#pragma once

#include "bitmap.h"
#include "formats/png_text.h"
#include "rgba_picture.h"

#include <cstdint>
#include <span>
#include <vector>

// The picture as an 8-bit RGB PNG file, through libspng. A picture without pixels raises
// "Invalid image size".
std::vector<std::uint8_t> EncodePng(const TBitmap& bitmap);
// The picture as an 8-bit RGBA PNG file with straight alpha, with `texts` as tEXt chunks before
// the image data.
std::vector<std::uint8_t> EncodePng(const TRgbaPicture& picture, std::span<const TPngText> texts = {});
