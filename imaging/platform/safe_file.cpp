#include "platform/safe_file.h"

#include "errors.h"
#include "platform/native_file.h"
#include "platform/save_guard.h"

#include <cerrno>
#include <cstdio>
#include <random>
#include <string>
#include <system_error>

namespace {

TFileWriteFunction fileWrite = std::fwrite;
TFolderCreateFunction folderCreate = CreateFolders;

const char* const kNoPipeReaderText = "No program is reading the pipe";

// As many links as the systems follow before they give up.
constexpr int kMaxLinks = 40;

// Saving replaces the file a link points to, as writing through the link would; the link stays.
// A loop of links, or a chain longer than the system follows, is refused.
std::filesystem::path FollowLinks(const std::filesystem::path& fileName)
{
    std::filesystem::path path = fileName;
    std::error_code error;
    for (int depth = 0; std::filesystem::is_symlink(path, error); ++depth) {
        const std::filesystem::path target = std::filesystem::read_symlink(path, error);
        if (error || depth == kMaxLinks)
            throw EFCreateError(DisplayName(fileName),
                                std::make_error_code(std::errc::too_many_symbolic_link_levels).message());
        path = target.is_absolute() ? target : path.parent_path() / target;
    }
    return path;
}

// Writes the contents and closes the file whatever happens; a failure of the contents' own goes on
// after that. `finish` runs before the flush, for a file written in place to take its size. A
// failed write raises "Stream write error" with the system's reason.
void WriteAndClose(std::FILE* file, const TFileContents& contents, const std::function<bool()>& finish = {})
{
    bool written = true;
    errno = 0;
    try {
        contents([&](std::span<const std::uint8_t> chunk) {
            written = written && fileWrite(chunk.data(), 1, chunk.size(), file) == chunk.size();
            return written;
        });
    } catch (...) {
        std::fclose(file);
        throw;
    }
    written = written && (!finish || finish()) && FlushToDisk(file);
    const int writeReason = errno;
    const bool closed = std::fclose(file) == 0;
    // A write that merely stopped short (the tests' fake one) sets no errno, and gets no reason.
    if (!written)
        throw WriteError(writeReason);
    if (!closed)
        throw WriteError(errno);
}

// A device or a pipe takes the bytes as they come.
void WriteToDevice(const std::filesystem::path& target, const std::filesystem::path& fileName,
                   const TFileContents& bytes, TPipeWithoutReader pipe)
{
    TSystemError error;
    std::FILE* file =
        pipe == TPipeWithoutReader::Refuse ? OpenToWriteAtOnce(target, error) : OpenToWrite(target, error);
    if (!file)
        throw EFCreateError(DisplayName(fileName), error.NoReader() ? std::string(kNoPipeReaderText) : error.Message());
    // A reader that stops reading part-way fails the save; it does not end the program.
    WithBrokenPipeAsError([&] { WriteAndClose(file, bytes); });
}

// A file in a folder that takes no new file: written over from its start once the room for the
// new size is reserved, and cut to that size at the end, so that it is never truncated first.
void WriteInPlace(const std::filesystem::path& target, const std::filesystem::path& fileName, std::uint64_t size,
                  const TFileContents& bytes)
{
    TSystemError error;
    std::FILE* file = OpenToUpdate(target, error);
    if (!file)
        throw EFCreateError(DisplayName(fileName), error.Message());
    if (!ReserveSpace(file, size, error)) {
        std::fclose(file);
        throw EFCreateError(DisplayName(fileName), error.Message());
    }
    // A kill part-way would leave old and new bytes mixed: the old ones are kept first, and given
    // back by the next save or start that finds them (save_guard.h).
    try {
        KeepRecoveryCopy(target);
    } catch (...) {
        std::fclose(file);
        throw;
    }
    WriteAndClose(file, bytes, [&] { return SetFileSize(file, size, error); });
    DropRecoveryCopy(target);
}

}  // namespace

void SetFileWriteFunction(TFileWriteFunction write)
{
    fileWrite = write ? write : std::fwrite;
}

bool MakeFolders(const std::filesystem::path& folder, TSystemError& error)
{
    return folderCreate(folder, error);
}

void SetFolderCreateFunction(TFolderCreateFunction create)
{
    folderCreate = create ? create : CreateFolders;
}

void WriteFileSafely(const std::filesystem::path& fileName, std::span<const std::uint8_t> bytes,
                     TPipeWithoutReader pipe)
{
    WriteFileSafely(
        fileName, bytes.size(), [bytes](const TFilePut& put) { put(bytes); }, pipe);
}

void WriteFileSafely(const std::filesystem::path& fileName, std::uint64_t size, const TFileContents& bytes,
                     TPipeWithoutReader pipe)
{
    const std::filesystem::path target = FollowLinks(fileName);
    // A device or a pipe is written to, as truncating it would; it is never replaced.
    if (IsDeviceOrPipe(target)) {
        WriteToDevice(target, fileName, bytes, pipe);
        return;
    }
    // Saves of one file take turns, and each first mends what a killed one left.
    const TSaveLock lock(target);
    RestoreInterruptedSave(target);
    RemoveAbandonedTemporaries(target.parent_path());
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
        // A hidden name in the target's own folder, so that the final move never crosses file
        // systems. Its length does not depend on the target's, so a name that fits the folder
        // leaves room for it.
        temporary = TemporaryName(target, entropy());
        file = CreateNew(temporary, error);
        if (!file && !error.NameTaken())
            break;
    }
    if (!file) {
        // A folder that takes no new file still lets a writable file be written in place, as a
        // plain truncate-and-write would.
        if (replacing && error.Denied()) {
            WriteInPlace(target, fileName, size, bytes);
            return;
        }
        throw EFCreateError(DisplayName(fileName), error.Message());
    }

    if (replacing)
        KeepFileMode(file, temporary, mode);
    std::error_code ignored;
    try {
        WriteAndClose(file, bytes);
    } catch (...) {
        std::filesystem::remove(temporary, ignored);
        throw;
    }
    if (!MoveOver(temporary, target, error)) {
        std::filesystem::remove(temporary, ignored);
        throw EFCreateError(DisplayName(fileName), error.Message());
    }
}
