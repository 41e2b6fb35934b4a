// The road a skin takes, from any bytes: read, cut into masked slots, compose, write, and read
// back the very picture that was composed.
#include "bitmap.h"
#include "errors.h"
#include "fuzz_limits.h"
#include "image_list.h"
#include "round_trip.h"
#include "skin_strip.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (!WorthDecoding(data, size))
        return 0;
    TBitmap picture;
    TImageList slots(kIconSize, kIconSize);
    try {
        picture.LoadFromMemory({data, size});
        LoadStrip(slots, picture);
    } catch (const EImageError&) {
        return 0;
    }
    if (slots.Count() != picture.Width() / kIconSize)
        std::abort();
    CheckStripSurvivesWriting(slots);
    return 0;
}
