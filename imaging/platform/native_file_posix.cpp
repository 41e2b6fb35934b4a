#include "platform/native_file.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <system_error>

#include <dirent.h>
#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

bool TSystemError::NameTaken() const
{
    return code == EEXIST;
}

bool TSystemError::Denied() const
{
    return code == EACCES || code == EPERM;
}

bool TSystemError::NoReader() const
{
    return code == ENXIO;
}

std::string TSystemError::Message() const
{
    return std::generic_category().message(code);
}

std::string DisplayName(const std::filesystem::path& fileName)
{
    return fileName.string();
}

// Names are bytes here; any that are not UTF-8 still name their files.
std::filesystem::path PathFromUtf8(const std::string& fileName)
{
    return std::filesystem::path(fileName);
}

std::string_view NameDelimiters()
{
    return "/";
}

namespace {

std::FILE* Open(const std::filesystem::path& fileName, const char* mode, TSystemError& error)
{
    std::FILE* file = std::fopen(fileName.c_str(), mode);
    if (!file)
        error.code = errno;
    return file;
}

}  // namespace

// POSIX has no share modes; other writers are not kept out.
std::FILE* OpenToRead(const std::filesystem::path& fileName, TSystemError& error)
{
    std::FILE* file = Open(fileName, "rb", error);
    struct stat status { };
    // A folder opens for reading here, and only its reads fail; it is refused as other systems do.
    if (file && fstat(fileno(file), &status) == 0 && S_ISDIR(status.st_mode)) {
        std::fclose(file);
        error.code = EISDIR;
        return nullptr;
    }
    return file;
}

bool MayWrite(const std::filesystem::path& fileName, TSystemError& error)
{
    std::FILE* file = Open(fileName, "r+b", error);
    if (file)
        std::fclose(file);
    return file != nullptr;
}

std::FILE* OpenToWrite(const std::filesystem::path& fileName, TSystemError& error)
{
    return Open(fileName, "wb", error);
}

std::FILE* OpenToWriteAtOnce(const std::filesystem::path& fileName, TSystemError& error)
{
    // Without O_NONBLOCK the open of a pipe waits for a reader; with it, one without fails with
    // ENXIO. It is cleared once open, so that each write waits for the reader to take the bytes.
    const int descriptor = open(fileName.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NONBLOCK | O_CLOEXEC, 0666);
    if (descriptor < 0) {
        error.code = errno;
        return nullptr;
    }
    const int flags = fcntl(descriptor, F_GETFL);
    std::FILE* file =
        flags >= 0 && fcntl(descriptor, F_SETFL, flags & ~O_NONBLOCK) == 0 ? fdopen(descriptor, "wb") : nullptr;
    if (!file) {
        error.code = errno;
        close(descriptor);
    }
    return file;
}

void WithBrokenPipeAsError(const std::function<void()>& write)
{
    sigset_t brokenPipe, before, pending;
    sigemptyset(&brokenPipe);
    sigaddset(&brokenPipe, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &brokenPipe, &before);
    sigpending(&pending);
    const bool pendingBefore = sigismember(&pending, SIGPIPE);
    // A SIGPIPE the write raised waits, blocked, until it is taken here: unblocked, it would end
    // the program after all.
    auto restore = [&] {
        sigpending(&pending);
        if (!pendingBefore && sigismember(&pending, SIGPIPE)) {
            const timespec now {};
            while (sigtimedwait(&brokenPipe, nullptr, &now) < 0 && errno == EINTR) { }
        }
        pthread_sigmask(SIG_SETMASK, &before, nullptr);
    };
    try {
        write();
    } catch (...) {
        restore();
        throw;
    }
    restore();
}

std::FILE* CreateNew(const std::filesystem::path& fileName, TSystemError& error)
{
    return Open(fileName, "wbx", error);
}

std::FILE* OpenToUpdate(const std::filesystem::path& fileName, TSystemError& error)
{
    return Open(fileName, "r+b", error);
}

bool ReserveSpace(std::FILE* file, std::uint64_t size, TSystemError& error)
{
    const int descriptor = fileno(file);
    struct stat status { };
    if (fstat(descriptor, &status) != 0) {
        error.code = errno;
        return false;
    }
    // posix_fallocate leaves the bytes as they are but may grow the file; a failure takes the
    // size back, so that the file is as it was.
    const int failure = posix_fallocate(descriptor, 0, off_t(size));
    if (failure == 0)
        return true;
    error.code = failure;
    static_cast<void>(ftruncate(descriptor, status.st_size));
    return false;
}

bool SetFileSize(std::FILE* file, std::uint64_t size, TSystemError& error)
{
    if (std::fflush(file) != 0 || ftruncate(fileno(file), off_t(size)) != 0) {
        error.code = errno;
        return false;
    }
    return true;
}

bool ReadFileMode(const std::filesystem::path& fileName, TFileMode& mode)
{
    struct stat status { };
    if (::stat(fileName.c_str(), &status) != 0 || !S_ISREG(status.st_mode))
        return false;
    mode.bits = status.st_mode & 07777;
    mode.owner = status.st_uid;
    mode.group = status.st_gid;
    return true;
}

void KeepFileMode(std::FILE* file, const std::filesystem::path&, const TFileMode& mode)
{
    const int descriptor = fileno(file);
    // Owner and group carry over only where the user may set them; elsewhere the new file stays the
    // user's own, as a file the user creates is. The bits come after, as a change of owner clears
    // set-user-ID.
    static_cast<void>(fchown(descriptor, uid_t(mode.owner), gid_t(mode.group)));
    static_cast<void>(fchmod(descriptor, mode_t(mode.bits)));
}

std::optional<TFileIdentity> ReadFileIdentity(const std::filesystem::path& fileName)
{
    struct stat status { };
    if (::stat(fileName.c_str(), &status) != 0)
        return std::nullopt;
    return TFileIdentity {std::uint64_t(status.st_size),
                          std::int64_t(status.st_mtim.tv_sec) * 1'000'000'000 + status.st_mtim.tv_nsec,
                          std::uint64_t(status.st_dev), std::uint64_t(status.st_ino)};
}

bool IsDeviceOrPipe(const std::filesystem::path& fileName)
{
    struct stat status { };
    return ::stat(fileName.c_str(), &status) == 0 && !S_ISREG(status.st_mode) && !S_ISDIR(status.st_mode);
}

void WakeReaderOfPipe(const std::filesystem::path& fileName)
{
    struct stat status { };
    if (stat(fileName.c_str(), &status) != 0 || !S_ISFIFO(status.st_mode))
        return;
    // A reader waits in its open until a writer comes: one that comes and goes at once gives it
    // the end of the pipe. Without a reader waiting this open fails, and nothing happens.
    const int writer = open(fileName.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (writer >= 0)
        close(writer);
}

bool RegularFileSize(std::FILE* file, std::uint64_t& size)
{
    struct stat status { };
    if (fstat(fileno(file), &status) != 0 || !S_ISREG(status.st_mode))
        return false;
    size = std::uint64_t(status.st_size);
    return true;
}

std::vector<std::string> RegularFileNames(const std::filesystem::path& folder)
{
    std::vector<std::string> names;
    DIR* listing = opendir(folder.c_str());
    if (!listing)
        return names;
    while (const dirent* entry = readdir(listing)) {
        bool regular = entry->d_type == DT_REG;
        // Some file systems leave the type out of the listing; or a name is a link, to a file or not.
        if (entry->d_type == DT_UNKNOWN || entry->d_type == DT_LNK) {
            struct stat status { };
            regular = fstatat(dirfd(listing), entry->d_name, &status, 0) == 0 && S_ISREG(status.st_mode);
        }
        if (regular)
            names.emplace_back(entry->d_name);
    }
    closedir(listing);
    return names;
}

bool CreateFolders(const std::filesystem::path& folder, TSystemError& error)
{
    std::error_code failure;
    std::filesystem::create_directories(folder, failure);
    // The library reports errno values here.
    error.code = failure.value();
    return !failure;
}

bool SeekTo(std::FILE* file, std::uint64_t offset)
{
    return fseeko(file, off_t(offset), SEEK_SET) == 0;
}

bool FlushToDisk(std::FILE* file)
{
    if (std::fflush(file) != 0)
        return false;
    // Pipes and some devices have nothing to sync and say so with EINVAL.
    return fsync(fileno(file)) == 0 || errno == EINVAL;
}

bool MoveOver(const std::filesystem::path& replacement, const std::filesystem::path& target, TSystemError& error)
{
    // A folder is never replaced. Asked first, since of "folder/" the move would say "Not a
    // directory", of the file it moves.
    struct stat status { };
    if (stat(target.c_str(), &status) == 0 && S_ISDIR(status.st_mode)) {
        error.code = EISDIR;
        return false;
    }
    if (std::rename(replacement.c_str(), target.c_str()) == 0)
        return true;
    error.code = errno;
    return false;
}

int ThisProcessId()
{
    return int(getpid());
}

bool ProcessIsRunning(int id)
{
    // A process of another user's answers EPERM: it runs.
    return id > 0 && (kill(pid_t(id), 0) == 0 || errno == EPERM);
}

std::filesystem::path UserStateFolder()
{
    // A relative XDG_STATE_HOME counts as unset, as desktops take it.
    if (const char* state = std::getenv("XDG_STATE_HOME"); state && state[0] == '/')
        return state;
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".local" / "state";
    return {};
}

// The holder removes the lock file as it lets go, so that none are left behind; one who waited on
// the file removed meanwhile holds a lock no one else sees, and takes the lock anew.
TFileLock::TFileLock(const std::filesystem::path& lockFile) : file_(lockFile)
{
    for (;;) {
        const int descriptor = ::open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (descriptor < 0)
            return;
        int locked = 0;
        while ((locked = flock(descriptor, LOCK_EX)) != 0 && errno == EINTR) { }
        struct stat held {
        }, named {};
        if (locked != 0 || fstat(descriptor, &held) != 0) {
            ::close(descriptor);
            return;
        }
        if (::stat(lockFile.c_str(), &named) == 0 && named.st_dev == held.st_dev && named.st_ino == held.st_ino) {
            handle_ = descriptor;
            return;
        }
        ::close(descriptor);
    }
}

TFileLock::~TFileLock()
{
    if (handle_ == kNone)
        return;
    ::unlink(file_.c_str());
    // Closing the file lets the lock go.
    ::close(int(handle_));
}
