#include "formats/png_writer.h"

#include "errors.h"

#include <spng.h>

#include <cstdlib>
#include <memory>

namespace {

struct TContextFree {
    void operator()(spng_ctx* context) const { spng_ctx_free(context); }
};

}  // namespace

std::vector<std::uint8_t> EncodePng(const TBitmap& bitmap)
{
    if (bitmap.Width() <= 0 || bitmap.Height() <= 0)
        throw EInvalidImageSize();
    std::vector<std::uint8_t> rgb;
    rgb.reserve(std::size_t(bitmap.Width()) * std::size_t(bitmap.Height()) * 3);
    for (int y = 0; y < bitmap.Height(); ++y) {
        const TColor* row = bitmap.ScanLine(y);
        for (int x = 0; x < bitmap.Width(); ++x)
            rgb.insert(rgb.end(), {GetRValue(row[x]), GetGValue(row[x]), GetBValue(row[x])});
    }
    std::unique_ptr<spng_ctx, TContextFree> context(spng_ctx_new(SPNG_CTX_ENCODER));
    if (!context)
        throw std::bad_alloc();
    spng_set_option(context.get(), SPNG_ENCODE_TO_BUFFER, 1);
    spng_ihdr header{};
    header.width = std::uint32_t(bitmap.Width());
    header.height = std::uint32_t(bitmap.Height());
    header.bit_depth = 8;
    header.color_type = SPNG_COLOR_TYPE_TRUECOLOR;
    int result = spng_set_ihdr(context.get(), &header);
    if (result == 0)
        result = spng_encode_image(context.get(), rgb.data(), rgb.size(), SPNG_FMT_PNG, SPNG_ENCODE_FINALIZE);
    std::size_t length = 0;
    void* buffer = result == 0 ? spng_get_png_buffer(context.get(), &length, &result) : nullptr;
    if (!buffer)
        throw EWriteError();
    std::vector<std::uint8_t> file(static_cast<std::uint8_t*>(buffer), static_cast<std::uint8_t*>(buffer) + length);
    std::free(buffer);
    return file;
}
