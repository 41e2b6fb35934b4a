// Reading PNG through libspng, always into 8-bit RGBA with straight alpha.
#include "formats/png_reader.h"

#include "errors.h"
#include "formats/bmp_reader.h"

#include <spng.h>

#include <algorithm>
#include <cstring>
#include <memory>

namespace {

constexpr std::uint8_t kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
// Text and other ancillary chunks are skipped, but a hostile file could still ask for huge ones.
constexpr std::size_t kMaxChunkBytes = std::size_t(1) << 26;

struct TContextFree {
    void operator()(spng_ctx* context) const { spng_ctx_free(context); }
};
using TContext = std::unique_ptr<spng_ctx, TContextFree>;

void Check(int result)
{
    if (result != 0)
        throw EInvalidArtwork("PNG", spng_strerror(result));
}

// round(v × 255 / 65535): 65535 = 255 × 257.
std::uint8_t Round16(std::uint16_t value)
{
    return std::uint8_t((unsigned(value) + 128) / 257);
}

}  // namespace

bool IsPng(std::span<const std::uint8_t> bytes)
{
    return bytes.size() >= sizeof kSignature && std::memcmp(bytes.data(), kSignature, sizeof kSignature) == 0;
}

TRgbaPicture DecodePng(std::span<const std::uint8_t> bytes)
{
    if (!IsPng(bytes))
        throw EInvalidArtwork("PNG", "no PNG signature");
    TContext context(spng_ctx_new(0));
    if (!context)
        throw std::bad_alloc();
    Check(spng_set_png_buffer(context.get(), bytes.data(), bytes.size()));
    Check(spng_set_chunk_limits(context.get(), kMaxChunkBytes, kMaxChunkBytes));
    spng_ihdr header{};
    Check(spng_get_ihdr(context.get(), &header));
    if (std::uint64_t(header.width) * std::uint64_t(header.height) > kMaxPicturePixels)
        throw EInvalidArtwork("PNG", "the picture is too large");

    const bool wide = header.bit_depth == 16;
    const int format = wide ? SPNG_FMT_RGBA16 : SPNG_FMT_RGBA8;
    std::size_t size = 0;
    Check(spng_decoded_image_size(context.get(), format, &size));
    const int width = int(header.width);
    const int height = int(header.height);
    TRgbaPicture picture(width, height);
    if (!wide) {
        Check(spng_decode_image(context.get(), picture.ScanLine(0), size, format, SPNG_DECODE_TRNS));
        return picture;
    }
    std::vector<std::uint16_t> channels(size / sizeof(std::uint16_t));
    Check(spng_decode_image(context.get(), channels.data(), size, format, SPNG_DECODE_TRNS));
    for (int y = 0; y < height; ++y) {
        const std::uint16_t* in = channels.data() + std::size_t(y) * std::size_t(width) * 4;
        TRgba* out = picture.ScanLine(y);
        for (int x = 0; x < width; ++x, in += 4)
            out[x] = {Round16(in[0]), Round16(in[1]), Round16(in[2]), Round16(in[3])};
    }
    return picture;
}
