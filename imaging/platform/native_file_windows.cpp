#include "platform/native_file.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <string_view>

#include <fcntl.h>
#include <io.h>
#include <windows.h>

bool TSystemError::NameTaken() const
{
    return code == ERROR_FILE_EXISTS || code == ERROR_ALREADY_EXISTS;
}

bool TSystemError::Denied() const
{
    return code == ERROR_ACCESS_DENIED;
}

bool TSystemError::NoReader() const
{
    // No open of a pipe's name waits here (WakeReaderOfPipe): one without a reader fails with a
    // reason of its own.
    return false;
}

std::string TSystemError::Message() const
{
    wchar_t* text = nullptr;
    const DWORD length =
        FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                       nullptr, DWORD(code), 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::wstring wide(text, length);
    LocalFree(text);
    // The system's texts end in a line break, which a message goes on after.
    while (!wide.empty() && (wide.back() == L'\r' || wide.back() == L'\n' || wide.back() == L' '))
        wide.pop_back();
    if (wide.empty())
        return "System error " + std::to_string(code);
    const std::u8string utf8 = std::filesystem::path(wide).u8string();
    return std::string(utf8.begin(), utf8.end());
}

std::string DisplayName(const std::filesystem::path& fileName)
{
    const std::u8string text = fileName.u8string();
    return std::string(text.begin(), text.end());
}

std::filesystem::path PathFromUtf8(const std::string& fileName)
{
    return std::filesystem::path(std::u8string(fileName.begin(), fileName.end()));
}

std::string_view NameDelimiters()
{
    return "\\/:";
}

namespace {

// The handle as a C stream, so that the rest of the program reads and writes it as anywhere else.
std::FILE* AsStream(HANDLE handle, bool writing, TSystemError& error)
{
    if (handle == INVALID_HANDLE_VALUE) {
        error.code = int(GetLastError());
        return nullptr;
    }
    const int descriptor = _open_osfhandle(reinterpret_cast<intptr_t>(handle), writing ? _O_WRONLY : _O_RDONLY);
    if (descriptor == -1) {
        CloseHandle(handle);
        error.code = ERROR_TOO_MANY_OPEN_FILES;
        return nullptr;
    }
    std::FILE* file = _fdopen(descriptor, writing ? "wb" : "rb");
    if (!file) {
        _close(descriptor);
        error.code = ERROR_NOT_ENOUGH_MEMORY;
    }
    return file;
}

bool IsFolder(const std::filesystem::path& name)
{
    const DWORD attributes = GetFileAttributesW(name.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

HANDLE Create(const std::filesystem::path& fileName, DWORD access, DWORD share, DWORD disposition)
{
    return CreateFileW(fileName.c_str(), access, share, nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
}

}  // namespace

// A folder does not open without backup semantics, so it is refused with the system's own reason.
std::FILE* OpenToRead(const std::filesystem::path& fileName, TSystemError& error)
{
    return AsStream(Create(fileName, GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING), false, error);
}

bool MayWrite(const std::filesystem::path& fileName, TSystemError& error)
{
    // Windows refuses to write a read-only file whoever asks; asked first, so that a system that
    // keeps the attribute as permission bits (which an administrator passes) refuses it too.
    const DWORD attributes = GetFileAttributesW(fileName.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY)) {
        error.code = ERROR_ACCESS_DENIED;
        return false;
    }
    const HANDLE handle = Create(fileName, GENERIC_READ | GENERIC_WRITE,
                                 FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, OPEN_EXISTING);
    if (handle == INVALID_HANDLE_VALUE) {
        error.code = int(GetLastError());
        return false;
    }
    CloseHandle(handle);
    return true;
}

std::FILE* OpenToWrite(const std::filesystem::path& fileName, TSystemError& error)
{
    return AsStream(Create(fileName, GENERIC_WRITE, FILE_SHARE_READ, CREATE_ALWAYS), true, error);
}

std::FILE* OpenToWriteAtOnce(const std::filesystem::path& fileName, TSystemError& error)
{
    return OpenToWrite(fileName, error);
}

void WithBrokenPipeAsError(const std::function<void()>& write)
{
    // A write to a pipe whose reader has gone fails there already; no signal ends the program.
    write();
}

std::FILE* CreateNew(const std::filesystem::path& fileName, TSystemError& error)
{
    return AsStream(Create(fileName, GENERIC_WRITE, FILE_SHARE_READ, CREATE_NEW), true, error);
}

std::FILE* OpenToUpdate(const std::filesystem::path& fileName, TSystemError& error)
{
    return AsStream(Create(fileName, GENERIC_WRITE, FILE_SHARE_READ, OPEN_EXISTING), true, error);
}

bool ReserveSpace(std::FILE* file, std::uint64_t size, TSystemError& error)
{
    // The allocation is room on the disk only; the end of the file stays where it is. One below the
    // file's size would cut the file, so it is never asked for.
    const HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(file)));
    LARGE_INTEGER current {};
    if (!GetFileSizeEx(handle, &current)) {
        error.code = int(GetLastError());
        return false;
    }
    FILE_ALLOCATION_INFO allocation {};
    allocation.AllocationSize.QuadPart = std::max(current.QuadPart, static_cast<LONGLONG>(size));
    if (SetFileInformationByHandle(handle, FileAllocationInfo, &allocation, sizeof allocation))
        return true;
    error.code = int(GetLastError());
    return false;
}

bool SetFileSize(std::FILE* file, std::uint64_t size, TSystemError& error)
{
    if (std::fflush(file) != 0) {
        error.code = ERROR_WRITE_FAULT;
        return false;
    }
    const HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(file)));
    FILE_END_OF_FILE_INFO end {};
    end.EndOfFile.QuadPart = static_cast<LONGLONG>(size);
    if (SetFileInformationByHandle(handle, FileEndOfFileInfo, &end, sizeof end))
        return true;
    error.code = int(GetLastError());
    return false;
}

bool ReadFileMode(const std::filesystem::path& fileName, TFileMode& mode)
{
    const DWORD attributes = GetFileAttributesW(fileName.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE)))
        return false;
    mode.bits = attributes;
    return true;
}

// The replace call keeps the replaced file's attributes itself; they are set here too for the move
// that stands in where it fails. A read-only file never gets this far.
void KeepFileMode(std::FILE*, const std::filesystem::path& fileName, const TFileMode& mode)
{
    constexpr DWORD kKept =
        FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED | FILE_ATTRIBUTE_SYSTEM;
    const DWORD kept = mode.bits & kKept;
    static_cast<void>(SetFileAttributesW(fileName.c_str(), kept ? kept : FILE_ATTRIBUTE_NORMAL));
}

std::optional<TFileIdentity> ReadFileIdentity(const std::filesystem::path& fileName)
{
    // Asked of the folder's entry: opening the file would keep others from writing it a moment.
    WIN32_FILE_ATTRIBUTE_DATA data {};
    if (!GetFileAttributesExW(fileName.c_str(), GetFileExInfoStandard, &data))
        return std::nullopt;
    return TFileIdentity {
        (std::uint64_t(data.nFileSizeHigh) << 32) | data.nFileSizeLow,
        std::int64_t((std::uint64_t(data.ftLastWriteTime.dwHighDateTime) << 32) | data.ftLastWriteTime.dwLowDateTime),
        0, 0};
}

bool IsDeviceOrPipe(const std::filesystem::path& fileName)
{
    // The system itself turns a reserved name into its device as it opens it (C:\skins\nul.bmp
    // into \\.\nul), so it is asked rather than its rule copied. A name in the device space is a
    // device when nothing follows the device's own name, or a pipe (\\.\pipe\...); a file reached
    // through a volume (\\.\C:\...) is not.
    const DWORD size = GetFullPathNameW(fileName.c_str(), 0, nullptr, nullptr);
    if (size == 0)
        return false;
    std::wstring full(size, L'\0');
    const DWORD length = GetFullPathNameW(fileName.c_str(), size, full.data(), nullptr);
    if (length == 0 || length >= size)
        return false;
    const std::wstring_view name(full.data(), length);
    if (name.size() <= 4 || (name.substr(0, 4) != L"\\\\.\\" && name.substr(0, 4) != L"\\\\?\\"))
        return false;
    const std::wstring_view device = name.substr(4);
    constexpr std::wstring_view kPipes = L"pipe\\";
    return device.find(L'\\') == std::wstring_view::npos ||
        (device.size() > kPipes.size() &&
         CompareStringOrdinal(device.data(), int(kPipes.size()), kPipes.data(), int(kPipes.size()), TRUE) ==
             CSTR_EQUAL);
}

void WakeReaderOfPipe(const std::filesystem::path&)
{
    // A pipe's name on Windows opens at once or fails (it is busy or gone); no open waits for it.
}

bool RegularFileSize(std::FILE* file, std::uint64_t& size)
{
    const HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(file)));
    LARGE_INTEGER length {};
    if (GetFileType(handle) != FILE_TYPE_DISK || !GetFileSizeEx(handle, &length))
        return false;
    size = std::uint64_t(length.QuadPart);
    return true;
}

std::vector<std::string> RegularFileNames(const std::filesystem::path& folder)
{
    std::vector<std::string> names;
    WIN32_FIND_DATAW found {};
    const HANDLE listing = FindFirstFileExW((folder / L"*").c_str(), FindExInfoBasic, &found, FindExSearchNameMatch,
                                            nullptr, FIND_FIRST_EX_LARGE_FETCH);
    if (listing == INVALID_HANDLE_VALUE)
        return names;
    do {
        if (!(found.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE))) {
            const std::u8string name = std::filesystem::path(found.cFileName).u8string();
            names.emplace_back(name.begin(), name.end());
        }
    } while (FindNextFileW(listing, &found));
    FindClose(listing);
    return names;
}

// Folder by folder from the top, so that the reason is the system's own for the one that failed.
// A folder that another made meanwhile is there as wanted.
bool CreateFolders(const std::filesystem::path& folder, TSystemError& error)
{
    std::filesystem::path partial;
    for (const std::filesystem::path& part : folder) {
        partial /= part;
        if (!partial.has_relative_path() || IsFolder(partial))
            continue;
        if (CreateDirectoryW(partial.c_str(), nullptr))
            continue;
        error.code = int(GetLastError());
        if (error.code != ERROR_ALREADY_EXISTS || !IsFolder(partial))
            return false;
    }
    return true;
}

bool SeekTo(std::FILE* file, std::uint64_t offset)
{
    return _fseeki64(file, static_cast<long long>(offset), SEEK_SET) == 0;
}

bool FlushToDisk(std::FILE* file)
{
    if (std::fflush(file) != 0)
        return false;
    const HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(file)));
    // Only a file on a disk has bytes to put there: a device refuses the call (NUL as access
    // denied), and a pipe's writer would wait in it for the reader.
    if (GetFileType(handle) != FILE_TYPE_DISK || FlushFileBuffers(handle))
        return true;
    // Some file systems have nothing to flush and say so.
    const DWORD reason = GetLastError();
    return reason == ERROR_INVALID_FUNCTION || reason == ERROR_INVALID_HANDLE;
}

bool MoveOver(const std::filesystem::path& replacement, const std::filesystem::path& target, TSystemError& error)
{
    const DWORD attributes = GetFileAttributesW(target.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        if (MoveFileExW(replacement.c_str(), target.c_str(), MOVEFILE_WRITE_THROUGH))
            return true;
        error.code = int(GetLastError());
        return false;
    }
    // A folder is never replaced, whatever the replace call of the system at hand would do.
    if (attributes & FILE_ATTRIBUTE_DIRECTORY) {
        error.code = ERROR_ACCESS_DENIED;
        return false;
    }
    if (ReplaceFileW(target.c_str(), replacement.c_str(), nullptr, REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr))
        return true;
    // Where the replace call is not supported, or failed after taking the old file away, a move
    // puts the new file in place.
    if (MoveFileExW(replacement.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return true;
    error.code = int(GetLastError());
    return false;
}

int ThisProcessId()
{
    return int(GetCurrentProcessId());
}

bool ProcessIsRunning(int id)
{
    if (id <= 0)
        return false;
    const HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, DWORD(id));
    // A process this user may not ask about still runs.
    if (!process)
        return GetLastError() == ERROR_ACCESS_DENIED;
    DWORD code = 0;
    const bool running = GetExitCodeProcess(process, &code) && code == STILL_ACTIVE;
    CloseHandle(process);
    return running;
}

std::filesystem::path UserStateFolder()
{
    const wchar_t* local = _wgetenv(L"LOCALAPPDATA");
    return local && *local ? std::filesystem::path(local) : std::filesystem::path();
}

// The lock is the file itself, open with no sharing: whoever has it open holds the lock, and the
// system removes the file as its holder closes it, or ends without closing it. One who asks
// meanwhile is refused the file, and asks again after a pause; the name is never taken twice,
// since it names one file, which opens once. A file being removed refuses access for a moment.
TFileLock::TFileLock(const std::filesystem::path& lockFile) : file_(lockFile)
{
    constexpr DWORD kLongestPause = 50;
    constexpr int kDeniedTries = 40;
    int denied = 0;
    for (DWORD pause = 1;; pause = std::min(pause * 2, kLongestPause)) {
        const HANDLE file = CreateFileW(lockFile.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS,
                                        FILE_ATTRIBUTE_NORMAL | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
        if (file != INVALID_HANDLE_VALUE) {
            handle_ = reinterpret_cast<std::intptr_t>(file);
            return;
        }
        const DWORD reason = GetLastError();
        if (reason != ERROR_SHARING_VIOLATION && (reason != ERROR_ACCESS_DENIED || ++denied > kDeniedTries))
            return;
        Sleep(pause);
    }
}

TFileLock::~TFileLock()
{
    // Closing the file lets the lock go and removes the file.
    if (handle_ != kNone)
        CloseHandle(reinterpret_cast<HANDLE>(handle_));
}
