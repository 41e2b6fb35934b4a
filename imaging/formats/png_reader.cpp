// Reading PNG through libspng, always into 8-bit RGBA with straight alpha.
#include "formats/png_reader.h"

#include "errors.h"
#include "formats/bmp_reader.h"
#include "picture_limits.h"

#include <spng.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <string>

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

// The CRC-32 of PNG chunks (ISO 3309, as zlib computes it), a table a byte.
std::uint32_t Crc32(std::span<const std::uint8_t> bytes)
{
    static const auto table = [] {
        std::array<std::uint32_t, 256> entries {};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int bit = 0; bit < 8; ++bit)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            entries[n] = c;
        }
        return entries;
    }();
    std::uint32_t crc = 0xFFFFFFFFu;
    for (const std::uint8_t byte : bytes)
        crc = table[(crc ^ byte) & 0xFF] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

std::uint32_t BigEndian32(std::span<const std::uint8_t> bytes, std::size_t at)
{
    return std::uint32_t(bytes[at]) << 24 | std::uint32_t(bytes[at + 1]) << 16 | std::uint32_t(bytes[at + 2]) << 8 |
        bytes[at + 3];
}

// Where the colour type stands in IHDR's data: after the width, the height and the bit depth.
constexpr std::size_t kColourTypeAt = 9;

bool IsChunk(std::span<const std::uint8_t> typeAndData, const char* type)
{
    return std::memcmp(typeAndData.data(), type, 4) == 0;
}

bool IsLetter(std::uint8_t byte)
{
    return (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z');
}

// libspng stops reading once the image data is inflated, so the last IDAT's checksum, and a cut
// after it, would pass unseen. Every chunk must be whole, and every critical one (IHDR, PLTE,
// IDAT, IEND: an upper-case first letter) must carry its right checksum; ancillary chunks may be
// wrong, as the format allows. A file that ends after a whole chunk without IEND is taken, as
// browsers show it: its image data is whole and checked. A critical chunk of no kind the format
// names, and a palette image without its palette, are refused here too, naming the chunk, as the
// other refusals here are worded.
// https://www.w3.org/TR/png/#5Chunk-layout
void CheckChunks(std::span<const std::uint8_t> bytes)
{
    std::size_t at = sizeof kSignature;
    bool wantsPalette = false;
    while (at < bytes.size()) {
        if (bytes.size() - at < 12)
            throw EInvalidArtwork("PNG", "the file is cut short");
        const std::uint32_t length = BigEndian32(bytes, at);
        if (length > bytes.size() - at - 12)
            throw EInvalidArtwork("PNG", "the file is cut short");
        const auto typeAndData = bytes.subspan(at + 4, 4 + std::size_t(length));
        const bool critical = (typeAndData[0] & 0x20) == 0;
        const std::string type(typeAndData.begin(), typeAndData.begin() + 4);
        if (critical && Crc32(typeAndData) != BigEndian32(bytes, at + 8 + length))
            throw EInvalidArtwork("PNG", "the " + type + " chunk's checksum is wrong");
        // A chunk type is four letters; libspng refuses any other.
        const bool named = std::all_of(typeAndData.begin(), typeAndData.begin() + 4, IsLetter);
        if (critical && named && !IsChunk(typeAndData, "IHDR") && !IsChunk(typeAndData, "PLTE") &&
            !IsChunk(typeAndData, "IDAT") && !IsChunk(typeAndData, "IEND"))
            throw EInvalidArtwork("PNG", "it needs a " + type + " chunk, which this program does not know");
        if (IsChunk(typeAndData, "IHDR") && length > kColourTypeAt)
            wantsPalette = typeAndData[4 + kColourTypeAt] == SPNG_COLOR_TYPE_INDEXED;
        if (IsChunk(typeAndData, "PLTE"))
            wantsPalette = false;
        if (IsChunk(typeAndData, "IDAT") && wantsPalette)
            throw EInvalidArtwork("PNG", "the palette image has no PLTE chunk before its image data");
        if (IsChunk(typeAndData, "IEND"))
            return;
        at += 12 + std::size_t(length);
    }
}

// round(v × 255 / 65535): 65535 = 255 × 257.
std::uint8_t Round16(std::uint16_t value)
{
    return std::uint8_t((unsigned(value) + 128) / 257);
}

// The text chunks libspng has read by now, and its answer: not 0 when it can no longer say, as
// after a file that ends without IEND, or when it refused a chunk on the way.
int ReadTexts(spng_ctx* context, std::vector<TPngText>& texts)
{
    std::uint32_t count = 0;
    if (const int result = spng_get_text(context, nullptr, &count); result != 0)
        return result;
    std::vector<spng_text> chunks(count);
    if (const int result = spng_get_text(context, chunks.data(), &count); result != 0)
        return result;
    texts.clear();
    for (const spng_text& chunk : chunks)
        texts.push_back({std::string(chunk.keyword, std::find(chunk.keyword, std::end(chunk.keyword), '\0')),
                         chunk.text ? std::string(chunk.text, chunk.length) : std::string()});
    return 0;
}

}  // namespace

bool IsPng(std::span<const std::uint8_t> bytes)
{
    return bytes.size() >= sizeof kSignature && std::memcmp(bytes.data(), kSignature, sizeof kSignature) == 0;
}

TRgbaPicture ReadPng(TByteSource& source, std::vector<TPngText>* texts)
{
    const auto head = source.Read(0, kPngHeadBytes);
    if (!IsPng(head))
        throw EInvalidArtwork("PNG", "no PNG signature");
    std::uint32_t width = 0, height = 0;
    if (PngDeclaredSize(head, width, height) && std::uint64_t(width) * height > kMaxPicturePixels)
        throw EInvalidArtwork("PNG", TooManyPixels());
    if (source.Size() > kMaxStreamBytes)
        throw EInvalidArtwork("PNG", "the file is larger than " + std::to_string(kMaxStreamBytes >> 20) + " MiB");
    return DecodePng(source.Read(0, std::size_t(source.Size())), texts);
}

bool PngDeclaredSize(std::span<const std::uint8_t> head, std::uint32_t& width, std::uint32_t& height)
{
    if (!IsPng(head) || head.size() < kPngHeadBytes || std::memcmp(head.data() + 12, "IHDR", 4) != 0)
        return false;
    width = BigEndian32(head, 16);
    height = BigEndian32(head, 20);
    return true;
}

TRgbaPicture DecodePng(std::span<const std::uint8_t> bytes, std::vector<TPngText>* texts)
{
    if (!IsPng(bytes))
        throw EInvalidArtwork("PNG", "no PNG signature");
    CheckChunks(bytes);
    TContext context(spng_ctx_new(0));
    if (!context)
        throw std::bad_alloc();
    Check(spng_set_png_buffer(context.get(), bytes.data(), bytes.size()));
    Check(spng_set_chunk_limits(context.get(), kMaxChunkBytes, kMaxChunkBytes));
    spng_ihdr header {};
    Check(spng_get_ihdr(context.get(), &header));
    if (std::uint64_t(header.width) * std::uint64_t(header.height) > kMaxPicturePixels)
        throw EInvalidArtwork("PNG", TooManyPixels());

    const bool wide = header.bit_depth == 16;
    const int format = wide ? SPNG_FMT_RGBA16 : SPNG_FMT_RGBA8;
    std::size_t size = 0;
    Check(spng_decoded_image_size(context.get(), format, &size));
    const int width = int(header.width);
    const int height = int(header.height);
    TRgbaPicture picture(width, height);
    // Reading the texts reads the chunks before the image data. Where libspng refused one there,
    // all it says of the decoding after is "non-recoverable state": the refusal is the reason.
    int refused = 0;
    if (texts) {
        texts->clear();
        if (const int result = ReadTexts(context.get(), *texts); result != SPNG_ECHUNKAVAIL)
            refused = result;
    }
    const auto decoded = [&](int result) { return result == SPNG_EBADSTATE && refused != 0 ? refused : result; };
    if (!wide) {
        Check(decoded(spng_decode_image(context.get(), picture.ScanLine(0), size, format, SPNG_DECODE_TRNS)));
    } else {
        std::vector<std::uint16_t> channels(size / sizeof(std::uint16_t));
        Check(decoded(spng_decode_image(context.get(), channels.data(), size, format, SPNG_DECODE_TRNS)));
        for (int y = 0; y < height; ++y) {
            const std::uint16_t* in = channels.data() + std::size_t(y) * std::size_t(width) * 4;
            TRgba* out = picture.ScanLine(y);
            for (int x = 0; x < width; ++x, in += 4)
                out[x] = {Round16(in[0]), Round16(in[1]), Round16(in[2]), Round16(in[3])};
        }
    }
    // The format lets text chunks stand after the image data too, where editors such as ImageMagick
    // move them. A file without IEND, which is taken all the same, keeps those before it.
    if (texts && spng_decode_chunks(context.get()) == 0)
        ReadTexts(context.get(), *texts);
    return picture;
}
