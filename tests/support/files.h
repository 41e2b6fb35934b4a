/*
 * Moves whole files between disk and byte vectors, opened in binary mode so that Windows
 * translates no line endings and bytes compare exactly.
 */
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

inline void WriteBytes(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// A file that cannot be opened gives an empty vector, just as an empty file does.
inline std::vector<std::uint8_t> ReadBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// An encoder's bytes as a plain vector, to compare with ReadBytes.
template <typename Allocator> std::vector<std::uint8_t> PlainBytes(const std::vector<std::uint8_t, Allocator>& bytes)
{
    return {bytes.begin(), bytes.end()};
}
