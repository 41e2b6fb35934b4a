#include "standard_streams.h"

#include "console.h"
#include "errors.h"
#include "platform/byte_source.h"

#include <cerrno>
#include <cstdio>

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

void WriteStandardOutput(std::span<const std::uint8_t> bytes)
{
    MakeBinary(stdout);
    errno = 0;
    if (std::fwrite(bytes.data(), 1, bytes.size(), stdout) != bytes.size() || std::fflush(stdout) != 0)
        throw WriteError(errno);
}
