#pragma once

#include "color.h"

#include <array>
#include <cstdint>

// 16-bit BMP pixels with the 5-6-5 masks (red 0xF800, green 0x07E0, blue 0x001F), little-endian,
// as colours: each channel scaled to 8 bits rounding to nearest, as every bit-field channel is
// (ScaleChannel). Where the processor has SSE2, eight pixels a step; elsewhere a portable loop
// gives the same colours.
constexpr std::array<std::uint32_t, 3> k565Masks {0xF800, 0x07E0, 0x001F};
void Decode565Row(const std::uint8_t* row, int count, TColor* out);
// The portable loop alone, for the tests to hold the fast one to.
void Decode565RowPortable(const std::uint8_t* row, int count, TColor* out);
