/*
 * Assembles a BMP file byte by byte from a chain of settings, and offers helpers to patch a
 * finished file or to encode its pixels as run-length codes. The setters only store values;
 * build() works out the layout and writes file header, info header, masks, colour table, gap and
 * pixel data in that order. The pixel data comes either from rows(), which packs raw values, or
 * unchanged from the run-length codes. Settings are not checked against each other, so a test can
 * describe a file that contradicts itself.
 */
#pragma once

// Makes BMP files of every variant in memory, including the ones our writer never writes.

#include "color.h"

#include <array>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

// With nothing set it describes one black pixel at 24 bits under a 40-byte header. build() is
// const, so one builder can be built, changed and built again.
class BmpBuilder {
public:
    BmpBuilder& size(int width, int height)
    {
        width_ = width;
        height_ = height;
        return *this;
    }
    BmpBuilder& bitsPerPixel(int bits)
    {
        bits_ = bits;
        return *this;
    }
    // The size also picks the layout: 12 gives the core header with 16-bit dimensions and 3-byte
    // colours, and from 52 up the masks lie inside the header instead of behind it.
    BmpBuilder& headerSize(std::uint32_t size)
    {
        headerSize_ = size;
        return *this;
    }
    BmpBuilder& topDown()
    {
        topDown_ = true;
        return *this;
    }
    BmpBuilder& palette(std::vector<TColor> colours)
    {
        palette_ = std::move(colours);
        return *this;
    }
    // The header's colour count; by default the number of palette entries written.
    BmpBuilder& colourCount(std::uint32_t count)
    {
        colourCount_ = count;
        return *this;
    }
    // Leaves the bit depth alone, so bitsPerPixel() must be called as well. The compression field
    // is shared with rle8() and rle4(), and the last call wins.
    BmpBuilder& bitFields(std::uint32_t red, std::uint32_t green, std::uint32_t blue)
    {
        masks_ = {red, green, blue};
        compression_ = 3;
        return *this;
    }
    // One raw value a pixel, top row first: an index, a 16- or 32-bit word, or a TColor at 24 bits.
    BmpBuilder& pixels(std::vector<std::uint32_t> values)
    {
        pixels_ = std::move(values);
        return *this;
    }
    // The codes go into the file as given, unchecked, and replace anything set by pixels(); the
    // depth must still be set to 8.
    BmpBuilder& rle8(std::vector<std::uint8_t> codes)
    {
        compression_ = 1;
        rle_ = std::move(codes);
        return *this;
    }
    BmpBuilder& rle4(std::vector<std::uint8_t> codes)
    {
        compression_ = 2;
        rle_ = std::move(codes);
        return *this;
    }
    // Bytes of padding between the colour table and the pixels, named by the header's offset.
    BmpBuilder& gap(std::uint32_t bytes)
    {
        gap_ = bytes;
        return *this;
    }

    std::vector<std::uint8_t> build() const
    {
        const bool core = headerSize_ == 12;
        const std::size_t entry = core ? 3 : 4;
        const bool masksAfterHeader = masks_ && headerSize_ < 52;
        // The file header takes 14 bytes. With a 40-byte header, no masks and 7 palette entries
        // the table starts at 54, and without a gap the pixels start at 54 + 28 = 82.
        const std::uint32_t tableStart = 14 + headerSize_ + (masksAfterHeader ? 12 : 0);
        const std::uint32_t pixelOffset = tableStart + std::uint32_t(palette_.size() * entry) + gap_;
        const std::vector<std::uint8_t> data = rle_.empty() ? rows() : rle_;

        std::vector<std::uint8_t> out;
        // Written low byte first, this puts the letters BM at the start of the file.
        put16(out, 0x4D42);
        put32(out, std::uint32_t(pixelOffset + data.size()));
        put32(out, 0);
        put32(out, pixelOffset);
        put32(out, headerSize_);
        if (core) {
            put16(out, std::uint16_t(width_));
            put16(out, std::uint16_t(height_));
            put16(out, 1);
            put16(out, std::uint16_t(bits_));
        } else {
            put32(out, std::uint32_t(width_));
            // A negative height is how the format marks rows stored top first; rows() orders the
            // data to match.
            put32(out, std::uint32_t(topDown_ ? -height_ : height_));
            put16(out, 1);
            put16(out, std::uint16_t(bits_));
            put32(out, compression_);
            put32(out, std::uint32_t(data.size()));
            put32(out, 2835);
            put32(out, 2835);
            // Changes only the field, not the table: a count of 0 can stand before 256 written
            // entries, which the format reads as the full table for the depth.
            put32(out, colourCount_.value_or(std::uint32_t(palette_.size())));
            put32(out, 0);
            if (headerSize_ >= 52)
                for (std::uint32_t mask : masks_.value_or(std::array<std::uint32_t, 3> {}))
                    put32(out, mask);
            // Pads the header with zeros to its declared size, so 124 bytes end at offset 138. At
            // 40 bytes nothing is added.
            out.resize(14 + headerSize_, 0);
            if (masksAfterHeader)
                for (std::uint32_t mask : *masks_)
                    put32(out, mask);
        }
        // Colours are stored blue first; all but the core header add a fourth, unused byte.
        for (TColor colour : palette_) {
            out.push_back(GetBValue(colour));
            out.push_back(GetGValue(colour));
            out.push_back(GetRValue(colour));
            if (!core)
                out.push_back(0);
        }
        // The filler is not zero, so a reader that ignores the pixel offset picks up wrong colours
        // instead of a plausible black.
        out.resize(out.size() + gap_, 0xEE);
        out.insert(out.end(), data.begin(), data.end());
        return out;
    }

private:
    static void put16(std::vector<std::uint8_t>& out, std::uint16_t value)
    {
        out.push_back(std::uint8_t(value));
        out.push_back(std::uint8_t(value >> 8));
    }
    static void put32(std::vector<std::uint8_t>& out, std::uint32_t value)
    {
        put16(out, std::uint16_t(value));
        put16(out, std::uint16_t(value >> 16));
    }

    std::vector<std::uint8_t> rows() const
    {
        // Rows are padded to a multiple of 4 bytes: 3 pixels at 24 bits need 9 bytes and take (72
        // + 31) / 32 * 4 = 12.
        const std::size_t rowBytes = (std::size_t(width_) * std::size_t(bits_) + 31) / 32 * 4;
        std::vector<std::uint8_t> data;
        for (int fileRow = 0; fileRow < height_; ++fileRow) {
            // BMP rows normally run bottom to top, while pixels_ is top row first, so file row 0
            // of a height of 2 takes y = 1.
            const int y = topDown_ ? fileRow : height_ - 1 - fileRow;
            std::vector<std::uint8_t> row(rowBytes, 0);
            for (int x = 0; x < width_; ++x) {
                const std::size_t at = std::size_t(y) * std::size_t(width_) + std::size_t(x);
                // A list shorter than the picture is filled up with zeros.
                const std::uint32_t value = at < pixels_.size() ? pixels_[at] : 0;
                switch (bits_) {
                case 1:
                case 4:
                case 8: {
                    const int perByte = 8 / bits_;
                    // The leftmost pixel takes the highest bits: at 4 bits x = 0 shifts by 4 and x
                    // = 1 by 0. The index must fit the depth, or its extra bits mix with the
                    // neighbour's.
                    const int shift = 8 - bits_ * (x % perByte + 1);
                    row[std::size_t(x / perByte)] |= std::uint8_t(value << shift);
                    break;
                }
                case 16:
                    row[std::size_t(x) * 2] = std::uint8_t(value);
                    row[std::size_t(x) * 2 + 1] = std::uint8_t(value >> 8);
                    break;
                case 24:
                    row[std::size_t(x) * 3] = GetBValue(value);
                    row[std::size_t(x) * 3 + 1] = GetGValue(value);
                    row[std::size_t(x) * 3 + 2] = GetRValue(value);
                    break;
                case 32:
                    for (int byte = 0; byte < 4; ++byte)
                        row[std::size_t(x) * 4 + std::size_t(byte)] = std::uint8_t(value >> (8 * byte));
                    break;
                }
            }
            data.insert(data.end(), row.begin(), row.end());
        }
        return data;
    }

    int width_ = 1;
    int height_ = 1;
    int bits_ = 24;
    std::uint32_t headerSize_ = 40;
    std::uint32_t compression_ = 0;
    bool topDown_ = false;
    std::vector<TColor> palette_;
    // Unset means the palette's size, which differs from a count explicitly set to 0.
    std::optional<std::uint32_t> colourCount_;
    std::optional<std::array<std::uint32_t, 3>> masks_;
    std::vector<std::uint32_t> pixels_;
    std::vector<std::uint8_t> rle_;
    std::uint32_t gap_ = 0;
};

// Overwrites a little-endian field of a built file, checking what stood there first so that a
// change to the builder cannot silently move the patch onto another field.
inline void Patch32(std::vector<std::uint8_t>& file, std::size_t offset, std::uint32_t was, std::uint32_t now)
{
    // All four bytes are read through at(), which throws past the end, before any is written, so a
    // failed patch leaves the file as it was.
    std::uint32_t old = 0;
    for (int byte = 0; byte < 4; ++byte)
        old |= std::uint32_t(file.at(offset + std::size_t(byte))) << (8 * byte);
    if (old != was)
        throw std::logic_error("fixture changed under the patch at offset " + std::to_string(offset));
    for (int byte = 0; byte < 4; ++byte)
        file[offset + std::size_t(byte)] = std::uint8_t(now >> (8 * byte));
}

// The same check and write as Patch32 for a two-byte field.
inline void Patch16(std::vector<std::uint8_t>& file, std::size_t offset, std::uint16_t was, std::uint16_t now)
{
    const std::uint16_t old = std::uint16_t(file.at(offset) | (file.at(offset + 1) << 8));
    if (old != was)
        throw std::logic_error("fixture changed under the patch at offset " + std::to_string(offset));
    file[offset] = std::uint8_t(now);
    file[offset + 1] = std::uint8_t(now >> 8);
}

// Run-length 8 codes for indices, top row first: runs of equal indices, a row's end, the picture's end.
inline std::vector<std::uint8_t> EncodeRle8(const std::vector<std::uint32_t>& indices, int width, int height)
{
    std::vector<std::uint8_t> codes;
    // Rows are coded from the bottom up, as the format wants. The indices must hold width * height
    // values, each below 256.
    for (int y = height - 1; y >= 0; --y) {
        for (int x = 0; x < width;) {
            const std::uint32_t value = indices[std::size_t(y * width + x)];
            int run = 1;
            // A run stops at the row's end and at 255, the most a count byte holds: 300 equal
            // pixels become runs of 255 and 45.
            while (x + run < width && run < 255 && indices[std::size_t(y * width + x + run)] == value)
                ++run;
            codes.push_back(std::uint8_t(run));
            codes.push_back(std::uint8_t(value));
            x += run;
        }
        codes.push_back(0);
        codes.push_back(0);
    }
    codes.push_back(0);
    codes.push_back(1);
    return codes;
}
