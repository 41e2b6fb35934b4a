#pragma once

#include "formats/png_text.h"
#include "platform/byte_source.h"
#include "rgba_picture.h"

#include <cstdint>
#include <span>
#include <vector>

// Whether the bytes start with the PNG signature.
bool IsPng(std::span<const std::uint8_t> bytes);

// Any PNG: every colour type and depth, palettes with transparency, interlaced. 16-bit channels
// are rounded to 8 bits; gamma and colour profiles are not applied, so colours stay as stored.
// Raises "PNG image is not valid: REASON": for damage (a chunk cut short, a critical chunk whose
// checksum is wrong), and for pictures above kMaxPicturePixels.
// With `texts`, the file's text chunks before its image data are put there too; ones that libspng
// finds damaged are left out.
TRgbaPicture DecodePng(std::span<const std::uint8_t> bytes, std::vector<TPngText>* texts = nullptr);

// A PNG file: decoded from the whole of it, which is read only once its header and its size are
// seen to be within the caps.
TRgbaPicture ReadPng(TByteSource& source, std::vector<TPngText>* texts = nullptr);

// The size a PNG's header declares, from the file's first bytes (its signature and IHDR); false
// when they are not those of a PNG.
bool PngDeclaredSize(std::span<const std::uint8_t> head, std::uint32_t& width, std::uint32_t& height);
constexpr std::size_t kPngHeadBytes = 24;
