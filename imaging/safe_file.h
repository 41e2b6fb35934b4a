#pragma once

#include <cstdint>
#include <filesystem>
#include <span>

// Writes `bytes` to a new file beside `fileName` and moves it over `fileName` only once every byte
// is on disk, so that a failed save never destroys the file it would have replaced. Raises
// "Cannot create file …" or "Stream write error" and leaves no new file behind.
void WriteFileSafely(const std::filesystem::path& fileName, std::span<const std::uint8_t> bytes);
