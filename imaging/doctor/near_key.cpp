/*
 * Marks an icon's near-key pixels, matching pixels and blends by one running index, so blends must
 * hold an entry for every pixel.
 */
#include "doctor/near_key.h"

#include "doctor/key_colour_doctor.h"

std::vector<std::uint8_t> NearKeyPixels(const TBitmap& icon, const std::vector<TKeyBlend>& blends)
{
    std::vector<std::uint8_t> nearKey(blends.size());
    for (int y = 0, at = 0; y < icon.Height(); ++y)
        for (int x = 0; x < icon.Width(); ++x, ++at)
            nearKey[std::size_t(at)] = NearKey(icon.ScanLine(y)[x], blends[std::size_t(at)]);
    return nearKey;
}
