#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <streambuf>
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

// While it lives, std::cout's text goes to standard output through it, which keeps the reason of
// the first write that standard output did not take: the C library's buffer forgets it, and a
// later flush of that buffer may succeed with the text lost.
class TCheckedStandardOutput : public std::streambuf {
public:
    TCheckedStandardOutput();
    ~TCheckedStandardOutput() override;
    TCheckedStandardOutput(const TCheckedStandardOutput&) = delete;
    TCheckedStandardOutput& operator=(const TCheckedStandardOutput&) = delete;

    // Writes out what is still buffered; raises "Stream write error", with the system's reason,
    // when any of what was printed could not be written.
    void Finish();

protected:
    int_type overflow(int_type character) override;
    std::streamsize xsputn(const char* text, std::streamsize count) override;
    int sync() override;

private:
    bool Done(bool written);

    std::streambuf* replaced_;
    bool failed_ = false;
    int reason_ = 0;
};
