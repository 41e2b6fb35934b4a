#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <span>

// Little-endian numbers at `at` in `bytes`, which the caller has checked hold them.
inline std::uint16_t U16(std::span<const std::uint8_t> bytes, std::size_t at)
{
    return std::uint16_t(bytes[at] | (bytes[at + 1] << 8));
}

inline std::uint32_t U32(std::span<const std::uint8_t> bytes, std::size_t at)
{
    return std::uint32_t(bytes[at]) | (std::uint32_t(bytes[at + 1]) << 8) | (std::uint32_t(bytes[at + 2]) << 16) |
        (std::uint32_t(bytes[at + 3]) << 24);
}

inline std::int32_t I32(std::span<const std::uint8_t> bytes, std::size_t at)
{
    return std::bit_cast<std::int32_t>(U32(bytes, at));
}
