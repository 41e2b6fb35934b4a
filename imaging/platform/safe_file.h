#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <span>

struct TSystemError;

// Writes `bytes` to a new file beside `fileName` and moves it over `fileName` only once every byte
// is on disk, so that a failed save never destroys the file it would have replaced. Raises
// "Cannot create file …" or "Stream write error" and leaves no new file behind.
// It behaves as creating or truncating the file would wherever that is visible: a file the user may
// not write is refused; the replaced file's permission bits (and owner and group, where the user
// may set them) carry over; a symbolic link is written through, so the file it points to is
// replaced and the link stays; a loop of links is refused, as a shell's redirection refuses it. In
// a folder that takes no new file, a writable file is written in place instead: the room for its
// new size is reserved first, so that a full disk refuses the save and leaves the old file as it
// was. A hard link stops sharing with the other names of the file, since the file is replaced by
// a new one. Write errors carry the system's reason where it gives one.
//
// A named pipe that no program reads yet is waited for, as a shell's redirection waits; a caller
// that must not wait (a window) has it refused at once with "No program is reading the pipe".
enum class TPipeWithoutReader { Wait, Refuse };
void WriteFileSafely(const std::filesystem::path& fileName, std::span<const std::uint8_t> bytes,
                     TPipeWithoutReader pipe = TPipeWithoutReader::Wait);

// The same for contents made as they are written, so that no whole copy of a large file is held:
// `contents` hands each piece to `put`, which says whether it was written, `size` bytes in all.
// What `contents` raises ends the save as a failed write does.
using TFilePut = std::function<bool(std::span<const std::uint8_t>)>;
using TFileContents = std::function<void(const TFilePut& put)>;
void WriteFileSafely(const std::filesystem::path& fileName, std::uint64_t size, const TFileContents& contents,
                     TPipeWithoutReader pipe = TPipeWithoutReader::Wait);

// The call that puts the bytes into the new file, as fwrite does. Tests put one in its place that
// fails part-way, as a full disk would; nullptr restores fwrite.
using TFileWriteFunction = std::size_t (*)(const void* data, std::size_t size, std::size_t count, std::FILE* file);
void SetFileWriteFunction(TFileWriteFunction write);

// Makes the folder a file is to be saved in, and those above it, as CreateFolders does; true when
// it exists after, else the system's reason in `error`. Tests put a call in its place that fails as
// a read-only disk would; nullptr restores CreateFolders.
bool MakeFolders(const std::filesystem::path& folder, TSystemError& error);
using TFolderCreateFunction = bool (*)(const std::filesystem::path& folder, TSystemError& error);
void SetFolderCreateFunction(TFolderCreateFunction create);
