#pragma once

#include "color.h"
#include "formats/row_stores.h"

#include <array>
#include <cstdint>
#include <optional>

// 32-bit BMP pixels whose red, green and blue are each a whole byte of the word: blue, green, red
// and a fourth byte as Windows stores them, with or without alpha there, or the same bytes in
// another order. Whole bytes need no scaling, so a row is a shuffle of its bytes.
struct TByteChannels {
    int red = 16, green = 8, blue = 0;  // the bit each channel's byte starts at: 0, 8, 16 or 24
    // Four pixels' bytes as the shuffling kernel takes them: each pixel's red, green, blue, and a
    // byte with its top bit set for the zero byte.
    std::array<std::uint8_t, 16> order {};
};
// The channels of these red, green and blue masks when each is one whole byte; none otherwise.
std::optional<TByteChannels> ByteChannelsOf(const std::array<std::uint32_t, 3>& masks);

void Decode32Row(const std::uint8_t* row, int count, const TByteChannels& channels, TRowStores stores, TColor* out);
// The portable loop alone, for the tests to hold the fast one to.
void Decode32RowPortable(const std::uint8_t* row, int count, const TByteChannels& channels, TColor* out);
