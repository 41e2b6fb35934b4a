// Any bytes into the BMP reader: it loads a picture within the limit or raises one of its errors.
#include "bitmap.h"
#include "errors.h"
#include "formats/bmp_reader.h"
#include "fuzz_limits.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (!WorthDecoding(data, size))
        return 0;
    TBitmap bitmap;
    try {
        bitmap.LoadFromMemory({data, size});
    } catch (const EImageError&) {
        return 0;
    }
    if (bitmap.Width() <= 0 || bitmap.Height() <= 0 ||
        std::uint64_t(bitmap.Width()) * std::uint64_t(bitmap.Height()) > kMaxPicturePixels)
        std::abort();
    return 0;
}
