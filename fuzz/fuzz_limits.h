#pragma once

#include "bmp_reader.h"
#include "byte_source.h"
#include "errors.h"

#include <cstdint>

// Large pictures take the same paths as small ones but cost milliseconds each to fill, which would
// slow the search a hundredfold; their headers are still read, the pixels only of smaller ones.
constexpr std::uint64_t kFuzzPixelLimit = std::uint64_t(1) << 18;

inline bool WorthDecoding(const std::uint8_t* data, std::size_t size)
{
    TMemorySource source({data, size});
    try {
        const TBmpInfo info = ReadBmpInfo(source);
        return std::uint64_t(info.width) * std::uint64_t(info.height) <= kFuzzPixelLimit;
    } catch (const EImageError&) {
        return true;  // the decoder must fail the same way
    }
}
