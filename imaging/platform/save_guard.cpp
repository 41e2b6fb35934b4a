#include "platform/save_guard.h"

#include "errors.h"
#include "platform/native_file.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <system_error>
#include <utility>

namespace {

constexpr const char* kTemporaryPrefix = ".tovrin-";
constexpr const char* kTemporarySuffix = ".tmp";
constexpr const char* kCopySuffix = ".old";
constexpr const char* kTargetSuffix = ".target";
// Of the target's own name, as much goes into its copy's name as leaves room in any folder.
constexpr std::size_t kNameInCopy = 64;

class TFile {
public:
    explicit TFile(std::FILE* file) : file_(file) { }
    ~TFile()
    {
        if (file_)
            std::fclose(file_);
    }
    TFile(const TFile&) = delete;
    TFile& operator=(const TFile&) = delete;
    std::FILE* get() const { return file_; }
    bool Close() { return std::fclose(std::exchange(file_, nullptr)) == 0; }

private:
    std::FILE* file_;
};

// The target as one text, the same for every name of it that the save is given.
std::string Identity(const std::filesystem::path& target)
{
    std::error_code ignored;
    return DisplayName(std::filesystem::absolute(target, ignored).lexically_normal());
}

// FNV-1a, 64 bits, as 16 hexadecimal digits.
std::string Hash(const std::string& text)
{
    std::uint64_t hash = 14695981039346656037ull;
    for (char c : text)
        hash = (hash ^ std::uint8_t(c)) * 1099511628211ull;
    char digits[17];
    std::snprintf(digits, sizeof digits, "%016llx", static_cast<unsigned long long>(hash));
    return digits;
}

// The target's name is cut between two characters, so that what is left is still UTF-8, which
// makes a name on every system.
std::filesystem::path StateName(const std::filesystem::path& target, const char* suffix)
{
    std::string name = DisplayName(target.filename());
    std::size_t cut = std::min(name.size(), kNameInCopy);
    while (cut > 0 && cut < name.size() && (std::uint8_t(name[cut]) & 0xC0) == 0x80)
        --cut;
    name.resize(cut);
    return SaveStateFolder() / PathFromUtf8(Hash(Identity(target)) + "-" + name + suffix);
}

// Copies what `read` holds from its start into `write`; false on a failed read or write.
bool Copy(std::FILE* read, std::FILE* write)
{
    std::uint8_t chunk[65536];
    for (;;) {
        const std::size_t got = std::fread(chunk, 1, sizeof chunk, read);
        if (got > 0 && std::fwrite(chunk, 1, got, write) != got)
            return false;
        if (got < sizeof chunk)
            return !std::ferror(read);
    }
}

// A file of the state folder, written whole beside its name and moved over it.
void WriteStateFile(const std::filesystem::path& file, std::FILE* from, const std::string& text,
                    const std::filesystem::path& shownAs)
{
    TSystemError error;
    if (!CreateFolders(file.parent_path(), error))
        throw EFCreateError(DisplayName(shownAs), error.Message());
    const std::filesystem::path temporary = TemporaryName(file, unsigned(std::hash<std::string>()(DisplayName(file))));
    TFile written(OpenToWrite(temporary, error));
    if (!written.get())
        throw EFCreateError(DisplayName(shownAs), error.Message());
    const bool ok =
        (from ? Copy(from, written.get()) : std::fwrite(text.data(), 1, text.size(), written.get()) == text.size()) &&
        FlushToDisk(written.get());
    const int reason = errno;
    std::error_code ignored;
    if (!written.Close() || !ok) {
        std::filesystem::remove(temporary, ignored);
        throw EFCreateError(DisplayName(shownAs), TSystemError {reason}.Message());
    }
    if (!MoveOver(temporary, file, error)) {
        std::filesystem::remove(temporary, ignored);
        throw EFCreateError(DisplayName(shownAs), error.Message());
    }
}

bool SameBytes(std::FILE* a, std::FILE* b)
{
    std::uint8_t left[65536], right[65536];
    for (;;) {
        const std::size_t got = std::fread(left, 1, sizeof left, a);
        if (std::fread(right, 1, sizeof right, b) != got || std::memcmp(left, right, got) != 0)
            return false;
        if (got < sizeof left)
            return true;
    }
}

void Remove(const std::filesystem::path& file)
{
    std::error_code ignored;
    std::filesystem::remove(file, ignored);
}

// The writer's id in a temporary's name, or 0 where the name is none of ours.
int WriterOf(const std::string& name)
{
    const std::size_t prefix = std::strlen(kTemporaryPrefix), suffix = std::strlen(kTemporarySuffix);
    if (name.size() <= prefix + suffix || name.compare(0, prefix, kTemporaryPrefix) != 0 ||
        name.compare(name.size() - suffix, suffix, kTemporarySuffix) != 0)
        return 0;
    const std::size_t dash = name.find('-', prefix);
    if (dash == std::string::npos || dash == prefix || dash - prefix > 9)
        return 0;
    int id = 0;
    for (std::size_t at = prefix; at < dash; ++at) {
        if (name[at] < '0' || name[at] > '9')
            return 0;
        id = id * 10 + (name[at] - '0');
    }
    return id;
}

}  // namespace

std::filesystem::path SaveStateFolder()
{
    const std::filesystem::path state = UserStateFolder();
    return state.empty() ? state : state / "tovrin-skin-builder" / "saves";
}

struct TSaveLock::TLock {
    explicit TLock(const std::filesystem::path& file) : lock(file) { }
    TFileLock lock;
};

TSaveLock::TSaveLock(const std::filesystem::path& target)
{
    // Without a state folder there is no one place to meet; the save goes on unguarded.
    if (SaveStateFolder().empty())
        return;
    TSystemError ignored;
    if (CreateFolders(SaveStateFolder(), ignored))
        lock_ = std::make_unique<TLock>(StateName(target, ".lock"));
}

TSaveLock::~TSaveLock() = default;

std::filesystem::path TemporaryName(const std::filesystem::path& target, unsigned tag)
{
    char name[48];
    std::snprintf(name, sizeof name, "%s%d-%08x%s", kTemporaryPrefix, ThisProcessId(), tag, kTemporarySuffix);
    return target.parent_path() / name;
}

void RemoveAbandonedTemporaries(const std::filesystem::path& folder)
{
    for (const std::string& name : RegularFileNames(folder.empty() ? "." : folder))
        if (const int writer = WriterOf(name); writer > 0 && writer != ThisProcessId() && !ProcessIsRunning(writer))
            Remove(folder / PathFromUtf8(name));
}

void KeepRecoveryCopy(const std::filesystem::path& target)
{
    if (SaveStateFolder().empty())
        throw EFCreateError(DisplayName(target), std::make_error_code(std::errc::no_such_file_or_directory).message());
    TSystemError error;
    TFile old(OpenToRead(target, error));
    if (!old.get())
        throw EFCreateError(DisplayName(target), error.Message());
    RemoveAbandonedTemporaries(SaveStateFolder());
    // The copy first, then the name it is of: a name without its copy is never left.
    WriteStateFile(StateName(target, kCopySuffix), old.get(), {}, target);
    WriteStateFile(StateName(target, kTargetSuffix), nullptr, Identity(target), target);
}

void DropRecoveryCopy(const std::filesystem::path& target)
{
    Remove(StateName(target, kTargetSuffix));
    Remove(StateName(target, kCopySuffix));
}

bool RestoreInterruptedSave(const std::filesystem::path& target)
{
    if (SaveStateFolder().empty())
        return false;
    const std::filesystem::path copy = StateName(target, kCopySuffix);
    std::error_code missing;
    // A copy without its name was being made: the save had not begun to write.
    if (!std::filesystem::exists(StateName(target, kTargetSuffix), missing)) {
        Remove(copy);
        return false;
    }
    TSystemError error;
    TFile old(OpenToRead(copy, error));
    TFile now(OpenToUpdate(target, error));
    // A target that is gone, or a record without its copy, leaves nothing to give back.
    if (!old.get() || (!now.get() && !std::filesystem::exists(target, missing))) {
        DropRecoveryCopy(target);
        return false;
    }
    if (!now.get())
        return false;
    bool restored = false;
    if (old.get() && now.get() && !SameBytes(old.get(), now.get())) {
        std::uint64_t size = 0;
        // Written in place, as the killed save wrote it: a kill now leaves the copy for next time.
        restored = RegularFileSize(old.get(), size) && SeekTo(old.get(), 0) && SeekTo(now.get(), 0) &&
            Copy(old.get(), now.get()) && SetFileSize(now.get(), size, error) && FlushToDisk(now.get()) && now.Close();
        if (!restored)
            return false;
    }
    DropRecoveryCopy(target);
    return restored;
}

std::vector<std::string> RestoreInterruptedSaves()
{
    std::vector<std::string> restored;
    const std::filesystem::path folder = SaveStateFolder();
    if (folder.empty())
        return restored;
    for (const std::string& name : RegularFileNames(folder)) {
        if (name.size() <= std::strlen(kTargetSuffix) ||
            name.compare(name.size() - std::strlen(kTargetSuffix), std::string::npos, kTargetSuffix) != 0)
            continue;
        TSystemError error;
        TFile record(OpenToRead(folder / PathFromUtf8(name), error));
        if (!record.get())
            continue;
        std::string target;
        char chunk[4096];
        for (std::size_t got; (got = std::fread(chunk, 1, sizeof chunk, record.get())) > 0 && target.size() < 65536;)
            target.append(chunk, got);
        record.Close();
        const std::filesystem::path file = PathFromUtf8(target);
        const TSaveLock lock(file);
        if (RestoreInterruptedSave(file))
            restored.push_back(DisplayName(file));
    }
    return restored;
}

std::string RestoredNote(const std::string& fileName)
{
    return fileName + " was given back as it was before a save of it was interrupted";
}
