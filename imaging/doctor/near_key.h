#pragma once

#include "doctor/fringe.h"

#include <cstdint>
#include <vector>

// Whether every channel of `color` lies within kNearKeyDistance of the key colour's.
bool NearKeyColour(TColor color);
// A near-key pixel: opaque, near the key in colour, and no fringe.
bool NearKey(TColor color, const TKeyBlend& blend);
// For every pixel of `icon`, in row order, whether it is near-key, given its fringe.
std::vector<std::uint8_t> NearKeyPixels(const TBitmap& icon, const std::vector<TKeyBlend>& blends);
