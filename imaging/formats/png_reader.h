#pragma once

#include "rgba_picture.h"

#include <cstdint>
#include <span>

// Whether the bytes start with the PNG signature.
bool IsPng(std::span<const std::uint8_t> bytes);

// Any PNG: every colour type and depth, palettes with transparency, interlaced. 16-bit channels
// are rounded to 8 bits; gamma and colour profiles are not applied, so colours stay as stored.
// Raises "PNG image is not valid: REASON"; pictures above the BMP reader's pixel limit are refused
// the same way.
TRgbaPicture DecodePng(std::span<const std::uint8_t> bytes);
