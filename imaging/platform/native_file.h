#pragma once

// The file calls that differ between systems, behind one interface: native_file_posix.cpp and
// native_file_windows.cpp each implement it, so that nothing else needs to know which system it
// runs on. Names are UTF-8 inside the program; on Windows they are wide at the system.

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A failed call's reason as the system numbers it: errno on POSIX, GetLastError() on Windows.
struct TSystemError {
    int code = 0;

    bool NameTaken() const;
    bool Denied() const;
    // A named pipe that no program reads, as OpenToWriteAtOnce refuses it.
    bool NoReader() const;
    // The system's own text for the reason, as messages show it.
    std::string Message() const;
};

// The name as messages show it, and a UTF-8 name (from a command line or a dialog) as a path.
std::string DisplayName(const std::filesystem::path& fileName);
std::filesystem::path PathFromUtf8(const std::string& fileName);
// The characters that end a folder or drive name inside a file name.
std::string_view NameDelimiters();

// Each returns nullptr and fills `error` on failure. Reading lets others read the file at the same
// time, not write it, where the system can say so; a folder is refused.
std::FILE* OpenToRead(const std::filesystem::path& fileName, TSystemError& error);
// The file may be written: opened for update and closed again, nothing changed.
bool MayWrite(const std::filesystem::path& fileName, TSystemError& error);
// Created or truncated, as a plain save would.
std::FILE* OpenToWrite(const std::filesystem::path& fileName, TSystemError& error);
// The same without waiting in the open: a named pipe that no program reads yet is refused
// (NoReader) rather than waited for. Once it is open, its writes wait for the reader as usual.
std::FILE* OpenToWriteAtOnce(const std::filesystem::path& fileName, TSystemError& error);
// Runs `write` so that a write to a pipe whose reader has gone fails with the system's reason
// (EPIPE) rather than ending the program with SIGPIPE; only this thread's writes are affected.
void WithBrokenPipeAsError(const std::function<void()>& write);
// Created only when no file has the name.
std::FILE* CreateNew(const std::filesystem::path& fileName, TSystemError& error);
// An existing file opened for writing from its start, its bytes left as they are until written.
std::FILE* OpenToUpdate(const std::filesystem::path& fileName, TSystemError& error);

// Makes sure `size` bytes from the file's start have room on the disk, so that writing them cannot
// run out of space; the file's bytes and its size stay as they were.
bool ReserveSpace(std::FILE* file, std::uint64_t size, TSystemError& error);
// Cuts or extends the file to `size` bytes.
bool SetFileSize(std::FILE* file, std::uint64_t size, TSystemError& error);

// What a replaced file had that a new one would not: permission bits, owner and group on POSIX;
// the attributes on Windows.
struct TFileMode {
    std::uint32_t bits = 0;
    std::uint32_t owner = 0;
    std::uint32_t group = 0;
};
// False when `fileName` is not a regular file.
bool ReadFileMode(const std::filesystem::path& fileName, TFileMode& mode);
// Gives the new file `file`, named `fileName` and not yet written, what the replaced one had.
void KeepFileMode(std::FILE* file, const std::filesystem::path& fileName, const TFileMode& mode);

// What tells one version of a file from the next without reading it: its size and time of last
// change, and on POSIX its device and inode, which a save by rename gives anew. A program that
// writes the file in place or replaces it changes one of them.
struct TFileIdentity {
    std::uint64_t size = 0;
    std::int64_t modified = 0;  // in the system's own ticks
    std::uint64_t device = 0;
    std::uint64_t node = 0;
    friend bool operator==(const TFileIdentity&, const TFileIdentity&) = default;
};
// The file's identity now; nothing when no file has the name.
std::optional<TFileIdentity> ReadFileIdentity(const std::filesystem::path& fileName);

// A device or a pipe, which a save writes to as it is: replacing it would put a plain file in its
// place. On Windows that is also a name the system itself takes for a device (NUL, CON, COM1,
// with or without a suffix, in any folder).
bool IsDeviceOrPipe(const std::filesystem::path& fileName);

// Lets a read that waits for a writer to open the named pipe `fileName` go on to its end, once
// nobody waits for it any more; nothing where the name is no such pipe.
void WakeReaderOfPipe(const std::filesystem::path& fileName);

// The size of an open file; false for what has none (a pipe, a terminal).
bool RegularFileSize(std::FILE* file, std::uint64_t& size);

// The names (UTF-8) of the regular files in `folder`, as the system lists them, unsorted; empty
// when the folder cannot be listed. One pass over the listing, with no call for each file where
// the listing says what each is.
std::vector<std::string> RegularFileNames(const std::filesystem::path& folder);

// Makes the folder and any folders above it that are missing; true when it exists after.
bool CreateFolders(const std::filesystem::path& folder, TSystemError& error);

// Moves the stream to `offset`, which may be past 2 GiB.
bool SeekTo(std::FILE* file, std::uint64_t offset);

// Flushes and asks the system to put the bytes on the disk.
bool FlushToDisk(std::FILE* file);

// Moves the finished `replacement` over `target` in one step, whether or not `target` exists.
bool MoveOver(const std::filesystem::path& replacement, const std::filesystem::path& target, TSystemError& error);

// This process's id, and whether a process of that id runs now on this machine; a file named by a
// writer that is gone may be removed.
int ThisProcessId();
bool ProcessIsRunning(int id);

// The folder the user's programs keep their state in: $XDG_STATE_HOME, else ~/.local/state, on
// POSIX; %LOCALAPPDATA% on Windows. Empty when the system names none.
std::filesystem::path UserStateFolder();

// An exclusive advisory lock on a file of its own (made if missing), for as long as the object
// lives: another process that asks for the same file's lock waits for it. The file goes as the
// lock does, so that none are left behind. A lock that cannot be had (the file cannot be made) is
// not held, and Held() says so.
class TFileLock {
public:
    explicit TFileLock(const std::filesystem::path& lockFile);
    ~TFileLock();
    TFileLock(const TFileLock&) = delete;
    TFileLock& operator=(const TFileLock&) = delete;
    bool Held() const { return handle_ != kNone; }

private:
    static constexpr std::intptr_t kNone = -1;
    std::filesystem::path file_;
    std::intptr_t handle_ = kNone;
};
