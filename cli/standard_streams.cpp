/*
 * Keeps input that can be read only once, and carries text and binary results to the C library's
 * stdout. Input lives in function-local statics, so later readers share the first read's bytes. A
 * failed binary write throws at once, while a failure in std::cout's text is remembered until
 * Finish throws it.
 */
#include "standard_streams.h"

#include "console.h"
#include "errors.h"
#include "platform/byte_source.h"

#include <cerrno>
#include <cstdio>
#include <iostream>
#include <map>
#include <system_error>

bool IsStandardStream(const std::filesystem::path& file)
{
    return file == "-";
}

std::span<const std::uint8_t> StandardInput()
{
    // Read as a pipe given by name is, with the same cap.
    static const std::vector<std::uint8_t> bytes = [] {
        MakeBinary(stdin);
        return ReadWholeStream(stdin);
    }();
    return bytes;
}

bool IsReadOnce(const std::filesystem::path& file)
{
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(file, error);
    // When the status cannot be had, exists() is false and nothing is thrown, so such a path
    // counts as an ordinary file.
    return IsStandardStream(file) ||
        (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status) &&
         !std::filesystem::is_directory(status));
}

std::span<const std::uint8_t> ReadOnceBytes(const std::filesystem::path& file)
{
    if (IsStandardStream(file))
        return StandardInput();
    // A map's entries stay put as others are added, so spans handed out earlier remain valid.
    static std::map<std::filesystem::path, std::vector<std::uint8_t>> read;
    auto kept = read.find(file);
    if (kept == read.end()) {
        // Opened as every file is, for its messages and its cap.
        TFileSource source(file);
        const std::span<const std::uint8_t> bytes = source.Read(0, std::size_t(source.Size()));
        kept = read.emplace(file, std::vector<std::uint8_t>(bytes.begin(), bytes.end())).first;
    }
    return kept->second;
}

void WriteStandardOutput(std::span<const std::uint8_t> bytes)
{
    MakeBinary(stdout);
    // Cleared so that an older failure's reason is not reported for this write.
    errno = 0;
    // fwrite may only fill the buffer; the flush brings out a failure of the real write.
    if (std::fwrite(bytes.data(), 1, bytes.size(), stdout) != bytes.size() || std::fflush(stdout) != 0)
        throw WriteError(errno);
}

TCheckedStandardOutput::TCheckedStandardOutput() : replaced_(std::cout.rdbuf(this))
{
}

TCheckedStandardOutput::~TCheckedStandardOutput()
{
    // std::cout outlives this object and must not keep pointing at it.
    std::cout.rdbuf(replaced_);
}

void TCheckedStandardOutput::Finish()
{
    std::cout.flush();
    Done(std::fflush(stdout) == 0 && !std::ferror(stdout));
    if (failed_)
        throw WriteError(reason_);
}

// Each piece goes to the C library's stdout at once, so that it stays in order with the pictures
// written to standard output beside it.
TCheckedStandardOutput::int_type TCheckedStandardOutput::overflow(int_type character)
{
    if (traits_type::eq_int_type(character, traits_type::eof()))
        return traits_type::not_eof(character);
    const char text = traits_type::to_char_type(character);
    return xsputn(&text, 1) == 1 ? character : traits_type::eof();
}

std::streamsize TCheckedStandardOutput::xsputn(const char* text, std::streamsize count)
{
    errno = 0;
    // A partial write counts as 0 taken, which makes std::cout go bad.
    return Done(std::fwrite(text, 1, std::size_t(count), stdout) == std::size_t(count)) ? count : 0;
}

int TCheckedStandardOutput::sync()
{
    errno = 0;
    return Done(std::fflush(stdout) == 0) ? 0 : -1;
}

bool TCheckedStandardOutput::Done(bool written)
{
    // The first failure's reason stands; later successes do not clear it.
    if (!written && !failed_) {
        failed_ = true;
        reason_ = errno;
    }
    return written;
}
