#pragma once

#include "errors.h"
#include "formats/bmp_reader.h"
#include "platform/byte_source.h"

#include <cstdint>

// Large pictures take the same paths as small ones but cost milliseconds each to fill, which would
// slow the search a hundredfold; their headers are still read, the pixels only of smaller ones.
constexpr std::uint64_t kFuzzPixelLimit = std::uint64_t(1) << 18;

inline bool WorthDecoding(const std::uint8_t* data, std::size_t size)
{
    // A PNG says its size in its header chunk, right after the signature: big-endian width, height.
    if (size >= 24 && data[0] == 0x89 && data[1] == 'P') {
        auto word = [&](std::size_t at) {
            return std::uint64_t(data[at]) << 24 | std::uint64_t(data[at + 1]) << 16 |
                std::uint64_t(data[at + 2]) << 8 | std::uint64_t(data[at + 3]);
        };
        return word(16) * word(20) <= kFuzzPixelLimit;
    }
    TMemorySource source({data, size});
    try {
        const TBmpInfo info = ReadBmpInfo(source);
        return std::uint64_t(info.width) * std::uint64_t(info.height) <= kFuzzPixelLimit;
    } catch (const EImageError&) {
        return true;  // the decoder must fail the same way
    }
}
