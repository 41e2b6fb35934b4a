#include "platform/safe_file.h"

#include "errors.h"
#include "platform/native_file.h"

#include <cstdio>
#include <random>
#include <string>
#include <system_error>

namespace {

TFileWriteFunction fileWrite = std::fwrite;

// Saving replaces the file a link points to, as writing through the link would; the link stays.
std::filesystem::path FollowLinks(std::filesystem::path path)
{
    std::error_code error;
    for (int depth = 0; depth < 40 && std::filesystem::is_symlink(path, error); ++depth) {
        const std::filesystem::path target = std::filesystem::read_symlink(path, error);
        if (error)
            break;
        path = target.is_absolute() ? target : path.parent_path() / target;
    }
    return path;
}

// A hidden name in the target's own folder, so that the final move never crosses file systems. Its
// length does not depend on the target's, so a name that fits the folder leaves room for it.
std::filesystem::path SiblingName(const std::filesystem::path& target, unsigned tag)
{
    char name[32];
    std::snprintf(name, sizeof name, ".tovrin-%08x.tmp", tag);
    return target.parent_path() / name;
}

// Closes the file whatever happens; a failure of the contents' own goes on after that.
bool WriteAndClose(std::FILE* file, const TFileContents& contents)
{
    bool written = true;
    try {
        contents([&](std::span<const std::uint8_t> chunk) {
            written = written && fileWrite(chunk.data(), 1, chunk.size(), file) == chunk.size();
            return written;
        });
    } catch (...) {
        std::fclose(file);
        throw;
    }
    written = written && FlushToDisk(file);
    const bool closed = std::fclose(file) == 0;
    return written && closed;
}

// A device or a pipe is written to, as truncating it would; replacing it would put a plain file
// in its place.
bool IsSpecialFile(const std::filesystem::path& target)
{
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(target, error);
    return !error && std::filesystem::exists(status) && !std::filesystem::is_regular_file(status) &&
           !std::filesystem::is_directory(status);
}

void WriteInPlace(const std::filesystem::path& target, const std::filesystem::path& fileName,
                  const TFileContents& bytes)
{
    TSystemError error;
    std::FILE* file = OpenToWrite(target, error);
    if (!file)
        throw EFCreateError(DisplayName(fileName), error.Message());
    if (!WriteAndClose(file, bytes))
        throw EWriteError();
}

}  // namespace

void SetFileWriteFunction(TFileWriteFunction write)
{
    fileWrite = write ? write : std::fwrite;
}

void WriteFileSafely(const std::filesystem::path& fileName, std::span<const std::uint8_t> bytes)
{
    WriteFileSafely(fileName, [bytes](const TFilePut& put) { put(bytes); });
}

void WriteFileSafely(const std::filesystem::path& fileName, const TFileContents& bytes)
{
    const std::filesystem::path target = FollowLinks(fileName);
    if (IsSpecialFile(target)) {
        WriteInPlace(target, fileName, bytes);
        return;
    }
    TFileMode mode;
    const bool replacing = ReadFileMode(target, mode);
    TSystemError error;
    // Truncating would fail on a file the user may not write; so does replacing it.
    if (replacing && !MayWrite(target, error))
        throw EFCreateError(DisplayName(fileName), error.Message());

    std::random_device entropy;
    std::filesystem::path temporary;
    std::FILE* file = nullptr;
    for (int attempt = 0; attempt < 16 && !file; ++attempt) {
        temporary = SiblingName(target, entropy());
        file = CreateNew(temporary, error);
        if (!file && !error.NameTaken())
            break;
    }
    if (!file) {
        // A folder that takes no new file still lets a writable file be written in place, as a
        // plain truncate-and-write would; a failure part-way then leaves it partly written.
        if (replacing && error.Denied()) {
            WriteInPlace(target, fileName, bytes);
            return;
        }
        throw EFCreateError(DisplayName(fileName), error.Message());
    }

    if (replacing)
        KeepFileMode(file, temporary, mode);
    std::error_code ignored;
    bool written = false;
    try {
        written = WriteAndClose(file, bytes);
    } catch (...) {
        std::filesystem::remove(temporary, ignored);
        throw;
    }
    if (!written) {
        std::filesystem::remove(temporary, ignored);
        throw EWriteError();
    }
    if (!MoveOver(temporary, target, error)) {
        std::filesystem::remove(temporary, ignored);
        throw EFCreateError(DisplayName(fileName), error.Message());
    }
}
