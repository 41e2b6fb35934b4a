#include "standard_streams.h"

#include "console.h"
#include "errors.h"

#include <cstdio>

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
