#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

// "-" in place of a file name: standard input where a file is read, standard output where one
// is written, as pipelines expect.
bool IsStandardStream(const std::filesystem::path& file);

// All of standard input, read on first use and kept, so that each reader sees the same bytes.
std::span<const std::uint8_t> StandardInput();

// Raises "Stream write error", with the system's reason, when standard output takes less than all of it.
void WriteStandardOutput(std::span<const std::uint8_t> bytes);
