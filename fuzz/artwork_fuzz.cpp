// The road artwork takes, from any bytes: the PNG or BMP reader, the scale, the matte rule, the
// slot list, the strip composer and the writer, whose file must read back as the composed picture.
#include "errors.h"
#include "formats/artwork_reader.h"
#include "fuzz_limits.h"
#include "image_list.h"
#include "matte.h"
#include "round_trip.h"
#include "scale.h"
#include "skin_strip.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 2 || !WorthDecoding(data + 1, size - 1))
        return 0;
    // The first byte picks the threshold and the matte, so that they are searched too.
    const int threshold = data[0];
    const TColor matte = RGB(data[0], std::uint8_t(255 - data[0]), std::uint8_t(data[0] * 7));
    TRgbaPicture artwork;
    try {
        artwork = DecodeArtwork({data + 1, size - 1});
    } catch (const EImageError&) {
        return 0;
    }
    const TRgbaPicture icon = ScaleToSquare(artwork, kIconSize);
    if (icon.Width() != kIconSize || icon.Height() != kIconSize)
        std::abort();
    for (const TRgbaPicture* picture : {static_cast<const TRgbaPicture*>(&artwork), &icon}) {
        const TBitmap flat = FlattenToKey(*picture, matte, threshold);
        if (flat.Width() != picture->Width() || flat.Height() != picture->Height())
            std::abort();
        // Opaque artwork never turns transparent.
        for (int y = 0; y < flat.Height(); ++y)
            for (int x = 0; x < flat.Width(); ++x)
                if ((picture->Pixel(x, y).alpha >= threshold) == (flat.Pixel(x, y) == clFuchsia))
                    std::abort();
        TImageList slots(kIconSize, kIconSize);
        try {
            LoadStrip(slots, flat);
        } catch (const EInvalidImageSize&) {
            continue;  // smaller than one cell
        }
        CheckStripSurvivesWriting(slots);
    }
    return 0;
}
