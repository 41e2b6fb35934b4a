#pragma once

// Makes PNG files in memory with libspng's encoder: every colour type and depth the tests need.

#include "rgba_picture.h"

#include <spng.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <vector>

class PngBuilder {
public:
    PngBuilder& size(std::uint32_t width, std::uint32_t height)
    {
        width_ = width;
        height_ = height;
        return *this;
    }
    // A colour type of the PNG header and its bit depth.
    PngBuilder& type(std::uint8_t colorType, std::uint8_t bitDepth)
    {
        colorType_ = colorType;
        bitDepth_ = bitDepth;
        return *this;
    }
    PngBuilder& interlaced()
    {
        interlace_ = SPNG_INTERLACE_ADAM7;
        return *this;
    }
    // Red, green, blue, and the tRNS alpha of each entry.
    struct Entry {
        std::uint8_t red, green, blue, alpha;
    };
    PngBuilder& palette(std::vector<Entry> entries)
    {
        palette_ = std::move(entries);
        return *this;
    }
    // The samples as PNG lays out one row after another, packed at depths below 8; 16-bit
    // samples as host-endian words.
    PngBuilder& samples(std::vector<std::uint8_t> bytes)
    {
        samples_ = std::move(bytes);
        return *this;
    }
    PngBuilder& samples16(const std::vector<std::uint16_t>& words)
    {
        samples_.resize(words.size() * 2);
        std::memcpy(samples_.data(), words.data(), samples_.size());
        return *this;
    }

    std::vector<std::uint8_t> build() const
    {
        spng_ctx* context = spng_ctx_new(SPNG_CTX_ENCODER);
        spng_set_option(context, SPNG_ENCODE_TO_BUFFER, 1);
        spng_ihdr header {};
        header.width = width_;
        header.height = height_;
        header.bit_depth = bitDepth_;
        header.color_type = colorType_;
        header.interlace_method = interlace_;
        int result = spng_set_ihdr(context, &header);
        if (!palette_.empty() && result == 0) {
            spng_plte table {};
            spng_trns alpha {};
            table.n_entries = std::uint32_t(palette_.size());
            alpha.n_type3_entries = std::uint32_t(palette_.size());
            for (std::size_t entry = 0; entry < palette_.size(); ++entry) {
                table.entries[entry] = {palette_[entry].red, palette_[entry].green, palette_[entry].blue, 255};
                alpha.type3_alpha[entry] = palette_[entry].alpha;
            }
            result = spng_set_plte(context, &table);
            if (result == 0)
                result = spng_set_trns(context, &alpha);
        }
        std::vector<std::uint8_t> samples = samples_;
        if (result == 0)
            result = spng_encode_image(context, samples.data(), samples.size(), SPNG_FMT_PNG, SPNG_ENCODE_FINALIZE);
        std::size_t length = 0;
        int error = 0;
        void* buffer = result == 0 ? spng_get_png_buffer(context, &length, &error) : nullptr;
        spng_ctx_free(context);
        if (!buffer)
            throw std::logic_error(std::string("PNG fixture: ") + spng_strerror(result ? result : error));
        std::vector<std::uint8_t> file(static_cast<std::uint8_t*>(buffer), static_cast<std::uint8_t*>(buffer) + length);
        std::free(buffer);
        return file;
    }

private:
    std::uint32_t width_ = 1;
    std::uint32_t height_ = 1;
    std::uint8_t colorType_ = SPNG_COLOR_TYPE_TRUECOLOR_ALPHA;
    std::uint8_t bitDepth_ = 8;
    std::uint8_t interlace_ = SPNG_INTERLACE_NONE;
    std::vector<Entry> palette_;
    std::vector<std::uint8_t> samples_;
};

// One chunk as a PNG file holds it: the data's length, the type, the data, and the CRC-32 of type
// and data, for fixtures that put chunks of their own into a file.
inline std::vector<std::uint8_t> PngChunk(const char (&type)[5], const std::vector<std::uint8_t>& data)
{
    std::vector<std::uint8_t> chunk;
    auto put32 = [&](std::uint32_t value) {
        for (int shift = 24; shift >= 0; shift -= 8)
            chunk.push_back(std::uint8_t(value >> shift));
    };
    put32(std::uint32_t(data.size()));
    for (int at = 0; at < 4; ++at)
        chunk.push_back(std::uint8_t(type[at]));
    chunk.insert(chunk.end(), data.begin(), data.end());
    std::uint32_t crc = 0xFFFFFFFFu;
    for (std::size_t at = 4; at < chunk.size(); ++at) {
        crc ^= chunk[at];
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1) ? 0xEDB88320u ^ (crc >> 1) : crc >> 1;
    }
    put32(crc ^ 0xFFFFFFFFu);
    return chunk;
}

// An RGBA8 picture as PNG, one pixel after another.
inline std::vector<std::uint8_t> RgbaPng(std::uint32_t width, std::uint32_t height, std::vector<std::uint8_t> rgba)
{
    return PngBuilder {}.size(width, height).samples(std::move(rgba)).build();
}

inline std::vector<std::uint8_t> RgbaPng(const TRgbaPicture& picture)
{
    std::vector<std::uint8_t> rgba;
    for (int y = 0; y < picture.Height(); ++y)
        for (int x = 0; x < picture.Width(); ++x) {
            const TRgba pixel = picture.Pixel(x, y);
            rgba.insert(rgba.end(), {pixel.red, pixel.green, pixel.blue, pixel.alpha});
        }
    return RgbaPng(std::uint32_t(picture.Width()), std::uint32_t(picture.Height()), std::move(rgba));
}
