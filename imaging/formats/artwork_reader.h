#pragma once

// Artwork files as the matte rule takes them: PNG, and BMP with its alpha channel where it has one.

#include "formats/png_text.h"
#include "platform/byte_source.h"
#include "rgba_picture.h"

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

// A BMP file with the alpha it carries: that of a non-zero alpha mask (version 3 headers and
// longer, alpha bit fields), or the fourth byte of a plain 32-bit file when any pixel's is not 0.
// Every other file is opaque, as the slot list takes it.
TRgbaPicture DecodeBmpArtwork(TByteSource& source);
// Whether DecodeBmpArtwork gives some pixel the file holds less than full alpha: a picture whose
// transparency is its alpha, not its key colour.
bool BmpCarriesAlpha(TByteSource& source);

// PNG or BMP, told apart by their signatures; anything else is "Bitmap image is not valid". With
// `texts`, a PNG's text chunks are put there (DecodePng); a BMP has none.
TRgbaPicture DecodeArtwork(std::span<const std::uint8_t> bytes, std::vector<TPngText>* texts = nullptr);
TRgbaPicture ReadArtwork(const std::filesystem::path& fileName, std::vector<TPngText>* texts = nullptr);
