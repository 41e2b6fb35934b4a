#include "doctor/near_key.h"

#include "doctor/key_colour_doctor.h"

bool NearKeyColour(TColor color)
{
    return 255 - int(GetRValue(color)) <= kNearKeyDistance && int(GetGValue(color)) <= kNearKeyDistance &&
        255 - int(GetBValue(color)) <= kNearKeyDistance;
}

bool NearKey(TColor color, const TKeyBlend& blend)
{
    return color != clFuchsia && !blend.fringe && NearKeyColour(color);
}

std::vector<std::uint8_t> NearKeyPixels(const TBitmap& icon, const std::vector<TKeyBlend>& blends)
{
    std::vector<std::uint8_t> nearKey(blends.size());
    for (int y = 0, at = 0; y < icon.Height(); ++y)
        for (int x = 0; x < icon.Width(); ++x, ++at)
            nearKey[std::size_t(at)] = NearKey(icon.ScanLine(y)[x], blends[std::size_t(at)]);
    return nearKey;
}
