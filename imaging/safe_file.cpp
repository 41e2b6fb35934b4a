#include "safe_file.h"

#include "byte_source.h"
#include "errors.h"

#include <cerrno>
#include <cstdio>
#include <random>
#include <string>
#include <system_error>

namespace {

TFileWriteFunction fileWrite = std::fwrite;

std::FILE* CreateNew(const std::filesystem::path& fileName)
{
#ifdef _WIN32
    return _wfopen(fileName.c_str(), L"wbx");
#else
    return std::fopen(fileName.c_str(), "wbx");
#endif
}

// A hidden name in the target's own folder, so that the final move never crosses file systems.
std::filesystem::path SiblingName(const std::filesystem::path& fileName, unsigned tag)
{
    std::filesystem::path sibling = fileName;
    sibling.replace_filename("." + DisplayName(fileName.filename()) + "." + std::to_string(tag) + ".tmp");
    return sibling;
}

}  // namespace

void SetFileWriteFunction(TFileWriteFunction write)
{
    fileWrite = write ? write : std::fwrite;
}

void WriteFileSafely(const std::filesystem::path& fileName, std::span<const std::uint8_t> bytes)
{
    std::random_device entropy;
    std::filesystem::path temporary;
    std::FILE* file = nullptr;
    for (int attempt = 0; attempt < 16 && !file; ++attempt) {
        temporary = SiblingName(fileName, entropy());
        file = CreateNew(temporary);
        if (!file && errno != EEXIST)
            break;
    }
    if (!file)
        throw EFCreateError(DisplayName(fileName), SystemReason(errno));

    const bool written = fileWrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    const bool closed = std::fclose(file) == 0;
    std::error_code ignored;
    if (!written || !closed) {
        std::filesystem::remove(temporary, ignored);
        throw EWriteError();
    }
    std::error_code moved;
    std::filesystem::rename(temporary, fileName, moved);
    if (moved) {
        std::filesystem::remove(temporary, ignored);
        throw EFCreateError(DisplayName(fileName), moved.message());
    }
}
