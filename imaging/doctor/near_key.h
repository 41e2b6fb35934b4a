#pragma once

#include "doctor/fringe.h"
#include "doctor/key_colour_doctor.h"

#include <cstdint>
#include <vector>

// Whether every channel of `color` lies within kNearKeyDistance of the key colour's. Inline, as
// the test of every pixel of an inspection.
inline bool NearKeyColour(TColor color)
{
    return 255 - int(GetRValue(color)) <= kNearKeyDistance && int(GetGValue(color)) <= kNearKeyDistance &&
        255 - int(GetBValue(color)) <= kNearKeyDistance;
}

// A near-key pixel: opaque, near the key in colour, and no fringe.
inline bool NearKey(TColor color, const TKeyBlend& blend)
{
    return color != clFuchsia && !blend.fringe && NearKeyColour(color);
}
// For every pixel of `icon`, in row order, whether it is near-key, given its fringe.
std::vector<std::uint8_t> NearKeyPixels(const TBitmap& icon, const std::vector<TKeyBlend>& blends);
