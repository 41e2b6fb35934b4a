#pragma once

#include "color.h"
#include "formats/row_stores.h"

#include <cstdint>

// 24-bit BMP pixels (blue, green, red) as colours, and back. Where the processor can shuffle 16 bytes at a
// time (SSSE3) it does, four pixels a step; elsewhere a portable loop gives the same colours.
void Decode24Row(const std::uint8_t* row, int count, TRowStores stores, TColor* out);
// The portable loop alone, for the tests to hold the fast one to.
void Decode24RowPortable(const std::uint8_t* row, int count, TColor* out);

// Colours as 24-bit BMP pixels: 3 bytes each, nothing written past them.
void Encode24Row(const TColor* row, int count, std::uint8_t* out);
void Encode24RowPortable(const TColor* row, int count, std::uint8_t* out);
