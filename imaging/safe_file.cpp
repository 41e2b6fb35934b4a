#include "safe_file.h"

#include "byte_source.h"
#include "errors.h"

#include <cerrno>
#include <cstdio>
#include <random>
#include <string>
#include <system_error>

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

TFileWriteFunction fileWrite = std::fwrite;

std::FILE* Open(const std::filesystem::path& fileName, const char* mode)
{
#ifdef _WIN32
    const std::string narrow(mode);
    return _wfopen(fileName.c_str(), std::wstring(narrow.begin(), narrow.end()).c_str());
#else
    return std::fopen(fileName.c_str(), mode);
#endif
}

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

// What the replaced file had that a new file would not: its permission bits, owner and group.
struct TFileMode {
#ifndef _WIN32
    struct stat status {};
#endif
};



void CopyMode(std::FILE* file, const TFileMode& mode)
{
#ifndef _WIN32
    const int descriptor = fileno(file);
    // Owner and group carry over only where the user may set them; elsewhere the new file stays the
    // user's own, as a file the user creates is. The bits come after, as a change of owner clears
    // set-user-ID.
    const bool ownerKept = fchown(descriptor, mode.status.st_uid, mode.status.st_gid) == 0;
    static_cast<void>(ownerKept);
    static_cast<void>(fchmod(descriptor, mode.status.st_mode & 07777));
#else
    static_cast<void>(file);
    static_cast<void>(mode);
#endif
}

bool FlushToDisk(std::FILE* file)
{
    if (std::fflush(file) != 0)
        return false;
#ifndef _WIN32
    // Pipes and some devices have nothing to sync and say so with EINVAL.
    return fsync(fileno(file)) == 0 || errno == EINVAL;
#else
    return true;
#endif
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

bool ReadMode(const std::filesystem::path& target, TFileMode& mode)
{
#ifdef _WIN32
    static_cast<void>(mode);
    std::error_code error;
    return std::filesystem::is_regular_file(target, error);
#else
    return ::stat(target.c_str(), &mode.status) == 0 && S_ISREG(mode.status.st_mode);
#endif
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
    std::FILE* file = Open(target, "wb");
    if (!file)
        throw EFCreateError(DisplayName(fileName), SystemReason(errno));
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
    const bool replacing = ReadMode(target, mode);
    if (replacing) {
        // Truncating would fail on a file the user may not write; so does replacing it.
        std::FILE* probe = Open(target, "r+b");
        if (!probe)
            throw EFCreateError(DisplayName(fileName), SystemReason(errno));
        std::fclose(probe);
    }

    std::random_device entropy;
    std::filesystem::path temporary;
    std::FILE* file = nullptr;
    for (int attempt = 0; attempt < 16 && !file; ++attempt) {
        temporary = SiblingName(target, entropy());
        file = Open(temporary, "wbx");
        if (!file && errno != EEXIST)
            break;
    }
    if (!file) {
        const int reason = errno;
        // A folder that takes no new file still lets a writable file be written in place, as a
        // plain truncate-and-write would; a failure part-way then leaves it partly written.
        if (replacing && (reason == EACCES || reason == EPERM)) {
            WriteInPlace(target, fileName, bytes);
            return;
        }
        throw EFCreateError(DisplayName(fileName), SystemReason(reason));
    }

    if (replacing)
        CopyMode(file, mode);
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
    std::error_code moved;
    std::filesystem::rename(temporary, target, moved);
    if (moved) {
        std::filesystem::remove(temporary, ignored);
        throw EFCreateError(DisplayName(fileName), moved.message());
    }
}
