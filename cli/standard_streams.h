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

// Standard input, and a file that is no regular file (a named pipe, a process substitution, a
// device): what can be read only once, so it is read whole on first use and kept.
bool IsReadOnce(const std::filesystem::path& file);
std::span<const std::uint8_t> ReadOnceBytes(const std::filesystem::path& file);

// Raises "Stream write error", with the system's reason, when standard output takes less than all of it.
void WriteStandardOutput(std::span<const std::uint8_t> bytes);
