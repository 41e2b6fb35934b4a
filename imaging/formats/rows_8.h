#pragma once

#include "color.h"
#include "formats/row_stores.h"

#include <array>
#include <cstdint>

// 8-bit BMP pixels, indices into a colour for each of the 256 values.
void Decode8Row(const std::uint8_t* row, int count, const std::array<TColor, 256>& lookup, TRowStores stores,
                TColor* out);
