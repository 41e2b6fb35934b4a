/*
 * Serves byte ranges by offset from memory, a regular file or a stream. A file is sought and read
 * anew for each request into a reused buffer, while a stream is held whole from construction on
 * and then served like memory.
 */
#include "platform/byte_source.h"

#include "errors.h"
#include "picture_limits.h"
#include "platform/native_file.h"

#include <algorithm>

std::span<const std::uint8_t> TMemorySource::Read(std::uint64_t offset, std::size_t count)
{
    // Tested first, as the unsigned subtraction below would wrap for an offset past the end.
    if (offset >= bytes_.size())
        return {};
    return bytes_.subspan(std::size_t(offset), std::min<std::uint64_t>(count, bytes_.size() - offset));
}

TFileSource::TFileSource(const std::filesystem::path& fileName)
{
    TSystemError reason;
    file_ = OpenToRead(fileName, reason);
    if (!file_)
        throw EFOpenError(DisplayName(fileName), reason.Message());
    // The size of what was opened, not of what the name may name by now.
    if (!RegularFileSize(file_, size_))
        ReadStream();
}

std::vector<std::uint8_t> ReadWholeStream(std::FILE* stream)
{
    std::vector<std::uint8_t> bytes;
    std::uint8_t chunk[65536];
    while (bytes.size() < kMaxStreamBytes) {
        // The last chunk is cut to what is left of the cap, so the result never exceeds it.
        const std::size_t got = std::fread(chunk, 1, std::min(sizeof chunk, kMaxStreamBytes - bytes.size()), stream);
        bytes.insert(bytes.end(), chunk, chunk + got);
        if (got == 0)
            break;
    }
    if (std::ferror(stream))
        throw EReadError();
    return bytes;
}

void TFileSource::ReadStream()
{
    // A pipe or a terminal has no size to seek in: it is read once, up to the limit.
    stream_ = ReadWholeStream(file_);
    size_ = stream_.size();
    streamed_ = true;
}

TFileSource::~TFileSource()
{
    std::fclose(file_);
}

std::span<const std::uint8_t> TFileSource::Read(std::uint64_t offset, std::size_t count)
{
    if (offset >= size_)
        return {};
    count = std::size_t(std::min<std::uint64_t>(count, size_ - offset));
    if (streamed_)
        return std::span<const std::uint8_t>(stream_.data() + offset, count);
    // Reusing the buffer is what ends the life of the view given before.
    buffer_.resize(count);
    if (!SeekTo(file_, offset))
        throw EReadError();
    const std::size_t got = std::fread(buffer_.data(), 1, count, file_);
    return std::span<const std::uint8_t>(buffer_.data(), got);
}
