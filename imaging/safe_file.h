#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <span>

// Writes `bytes` to a new file beside `fileName` and moves it over `fileName` only once every byte
// is on disk, so that a failed save never destroys the file it would have replaced. Raises
// "Cannot create file …" or "Stream write error" and leaves no new file behind.
void WriteFileSafely(const std::filesystem::path& fileName, std::span<const std::uint8_t> bytes);

// The call that puts the bytes into the new file, as fwrite does. Tests put one in its place that
// fails part-way, as a full disk would; nullptr restores fwrite.
using TFileWriteFunction = std::size_t (*)(const void* data, std::size_t size, std::size_t count, std::FILE* file);
void SetFileWriteFunction(TFileWriteFunction write);
