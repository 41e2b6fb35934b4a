#pragma once

#include "rgba_picture.h"

#include <cstdint>
#include <span>

// Whether the bytes start with the PNG signature.
bool IsPng(std::span<const std::uint8_t> bytes);

// Any PNG: every colour type and depth, palettes with transparency, interlaced. 16-bit channels
// are rounded to 8 bits; gamma and colour profiles are not applied, so colours stay as stored.
// Raises "PNG image is not valid: REASON": for damage (a chunk cut short, a critical chunk whose
// checksum is wrong), and for pictures above kMaxPicturePixels.
TRgbaPicture DecodePng(std::span<const std::uint8_t> bytes);

// The size a PNG's header declares, from the file's first bytes (its signature and IHDR); false
// when they are not those of a PNG.
bool PngDeclaredSize(std::span<const std::uint8_t> head, std::uint32_t& width, std::uint32_t& height);
constexpr std::size_t kPngHeadBytes = 24;
