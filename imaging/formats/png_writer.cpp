/*
 * Turns pictures into PNG files held in memory. Both EncodePng overloads refuse a picture without
 * pixels, pack the rest into rows without padding, top to bottom, and hand them to Encode. Encode
 * drives libspng in a fixed order: header, texts, image, then the finished buffer.
 */
#include "formats/png_writer.h"

#include "errors.h"

#include <spng.h>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

struct TContextFree {
    void operator()(spng_ctx* context) const { spng_ctx_free(context); }
};

// A libspng error kept in result skips the steps after it and leaves buffer null, which ends as
// EWriteError.
std::vector<std::uint8_t> Encode(int width, int height, std::uint8_t colorType, std::vector<std::uint8_t>& pixels,
                                 std::span<const TPngText> texts)
{
    std::unique_ptr<spng_ctx, TContextFree> context(spng_ctx_new(SPNG_CTX_ENCODER));
    if (!context)
        throw std::bad_alloc();
    spng_set_option(context.get(), SPNG_ENCODE_TO_BUFFER, 1);
    spng_ihdr header {};
    header.width = std::uint32_t(width);
    header.height = std::uint32_t(height);
    header.bit_depth = 8;
    header.color_type = colorType;
    int result = spng_set_ihdr(context.get(), &header);
    // libspng takes the texts by pointer until the image is encoded.
    std::vector<spng_text> chunks(texts.size());
    for (std::size_t at = 0; at < texts.size() && result == 0; ++at) {
        const TPngText& text = texts[at];
        // The field must also hold the closing zero, so a keyword has to be shorter than it; the
        // copy below takes size() + 1 bytes.
        if (text.keyword.empty() || text.keyword.size() >= sizeof chunks[at].keyword)
            throw EWriteError();
        std::memcpy(chunks[at].keyword, text.keyword.c_str(), text.keyword.size() + 1);
        chunks[at].type = SPNG_TEXT;
        chunks[at].length = text.text.size();
        chunks[at].text = const_cast<char*>(text.text.c_str());
    }
    if (result == 0 && !chunks.empty())
        result = spng_set_text(context.get(), chunks.data(), std::uint32_t(chunks.size()));
    // SPNG_ENCODE_FINALIZE also writes the chunk that closes the file, so the buffer is a complete
    // PNG.
    if (result == 0)
        result = spng_encode_image(context.get(), pixels.data(), pixels.size(), SPNG_FMT_PNG, SPNG_ENCODE_FINALIZE);
    std::size_t length = 0;
    void* buffer = result == 0 ? spng_get_png_buffer(context.get(), &length, &result) : nullptr;
    if (!buffer)
        throw EWriteError();
    // libspng gives up ownership of its malloc'ed buffer here, so the bytes are copied out and the
    // buffer is freed.
    std::vector<std::uint8_t> file(static_cast<std::uint8_t*>(buffer), static_cast<std::uint8_t*>(buffer) + length);
    std::free(buffer);
    return file;
}

}  // namespace

std::vector<std::uint8_t> EncodePng(const TBitmap& bitmap)
{
    if (bitmap.Width() <= 0 || bitmap.Height() <= 0)
        throw EInvalidImageSize();
    // Three bytes a pixel: a 2 x 2 bitmap gives 12 bytes.
    std::vector<std::uint8_t> rgb;
    rgb.reserve(std::size_t(bitmap.Width()) * std::size_t(bitmap.Height()) * 3);
    for (int y = 0; y < bitmap.Height(); ++y) {
        const TColor* row = bitmap.ScanLine(y);
        for (int x = 0; x < bitmap.Width(); ++x)
            rgb.insert(rgb.end(), {GetRValue(row[x]), GetGValue(row[x]), GetBValue(row[x])});
    }
    return Encode(bitmap.Width(), bitmap.Height(), SPNG_COLOR_TYPE_TRUECOLOR, rgb, {});
}

std::vector<std::uint8_t> EncodePng(const TRgbaPicture& picture, std::span<const TPngText> texts)
{
    if (picture.Width() <= 0 || picture.Height() <= 0)
        throw EInvalidImageSize();
    const auto* first = reinterpret_cast<const std::uint8_t*>(picture.ScanLine(0));
    // Copies every row in one go from the first, which relies on the picture keeping its rows
    // adjacent; 2 x 3 pixels give 24 bytes.
    std::vector<std::uint8_t> rgba(first, first + std::size_t(picture.Width()) * std::size_t(picture.Height()) * 4);
    return Encode(picture.Width(), picture.Height(), SPNG_COLOR_TYPE_TRUECOLOR_ALPHA, rgba, texts);
}
