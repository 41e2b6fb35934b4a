#include "standard_streams.h"

#include "errors.h"

#include <cstdio>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

namespace {

// Pictures are bytes; Windows would otherwise translate line ends in them.
void MakeBinary(std::FILE* stream)
{
#ifdef _WIN32
    _setmode(_fileno(stream), _O_BINARY);
#else
    static_cast<void>(stream);
#endif
}

}  // namespace

bool IsStandardStream(const std::filesystem::path& file)
{
    return file == "-";
}

std::span<const std::uint8_t> StandardInput()
{
    static const std::vector<std::uint8_t> bytes = [] {
        MakeBinary(stdin);
        std::vector<std::uint8_t> all;
        std::uint8_t chunk[65536];
        for (std::size_t got; (got = std::fread(chunk, 1, sizeof chunk, stdin)) > 0;)
            all.insert(all.end(), chunk, chunk + got);
        if (std::ferror(stdin))
            throw EReadError();
        return all;
    }();
    return bytes;
}

void WriteStandardOutput(std::span<const std::uint8_t> bytes)
{
    MakeBinary(stdout);
    if (std::fwrite(bytes.data(), 1, bytes.size(), stdout) != bytes.size() || std::fflush(stdout) != 0)
        throw EWriteError();
}
