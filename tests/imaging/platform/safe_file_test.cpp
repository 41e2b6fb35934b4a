// A save that fails part-way must leave no new file and the old one as it was.
#include "bitmap.h"
#include "errors.h"
#include "platform/native_file.h"
#include "platform/safe_file.h"

#include "files.h"
#include "pictures.h"
#include "system_reasons.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <system_error>

#ifndef _WIN32
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <thread>
#endif

namespace {

// Writes half of what it is given and reports the rest as not written, as a full disk does.
std::size_t WriteHalf(const void* data, std::size_t size, std::size_t count, std::FILE* file)
{
    // For 8 elements it writes 4 and returns 4. The short count is the sole sign of failure the
    // caller gets, so this works just if the caller compares it with what it asked for.
    return std::fwrite(data, size, count / 2, file);
}

// Swaps the write function for as long as the object lives; passing nullptr brings ordinary
// writing back, also when an exception leaves the scope. Do not nest two of these, since the inner
// one would end the failing for both.
class FailingWrites {
public:
    FailingWrites() { SetFileWriteFunction(WriteHalf); }
    ~FailingWrites() { SetFileWriteFunction(nullptr); }
};

std::size_t FilesIn(const std::filesystem::path& folder)
{
    // Counts the direct entries, folders and links included, so a forgotten temporary file shows
    // up. A missing folder throws.
    return std::size_t(std::distance(std::filesystem::directory_iterator(folder), {}));
}

TBitmap Picture()
{
    return Filled(clFuchsia, 64, 32);
}

TEST(SafeFile, AWriteThatFailsPartWayKeepsTheOldFileByteForByte)
{
    TempDir dir;
    const std::vector<std::uint8_t> old = {'B', 'M', 1, 2, 3, 4, 5};
    WriteBytes(dir / "skin.bmp", old);
    {
        // Lives in its own block so that writing works again for the checks and the last save
        // below.
        FailingWrites failing;
        try {
            Picture().SaveToFile(dir / "skin.bmp");
            ADD_FAILURE() << "saved";
        } catch (const EImageError& error) {
            EXPECT_STREQ(error.what(), "Stream write error");
        }
        // No skin exists under this name, so here the failed save has no old file to keep and must
        // not leave a partial one.
        EXPECT_THROW(Picture().SaveToFile(dir / "new.bmp"), EWriteError);
    }
    EXPECT_EQ(ReadBytes(dir / "skin.bmp"), old);
    EXPECT_EQ(FilesIn(dir.path()), 1u) << "no new or temporary file is left";

    Picture().SaveToFile(dir / "skin.bmp");  // and with the disk back, the save goes through
    EXPECT_EQ(ReadBytes(dir / "skin.bmp"), PlainBytes(Picture().SaveToMemory()));
}

TEST(SafeFile, AFolderThatIsAFileCannotBeWrittenInto)
{
    TempDir dir;
    WriteBytes(dir / "plain", {1});
    // The path runs through a plain file, so there is no folder in which even a temporary could be
    // made.
    const auto target = dir / "plain" / "skin.bmp";
    try {
        Picture().SaveToFile(target);
        ADD_FAILURE() << "saved";
    } catch (const EFCreateError& error) {
        EXPECT_EQ(std::string(error.what()), "Cannot create file \"" + target.string() + "\". " + Reason(kNotAFolder));
    }
    EXPECT_EQ(ReadBytes(dir / "plain"), std::vector<std::uint8_t> {1});
}

TEST(SafeFile, AFolderIsNeverReplacedAndIsSaidToBeOne)
{
    TempDir dir;
    std::filesystem::create_directory(dir / "folder");
    // With the slash at the end the path has an empty file name and its parent is the folder
    // itself. A temporary made beside the target would then land inside the folder, which is why
    // both places are counted below.
    for (const char* name : {"folder", "folder/"}) {
        SCOPED_TRACE(name);
        const auto target = dir / name;
        try {
            Picture().SaveToFile(target);
            ADD_FAILURE() << "saved";
        } catch (const EFCreateError& error) {
            EXPECT_EQ(std::string(error.what()),
                      "Cannot create file \"" + DisplayName(target) + "\". " + Reason(kIsAFolder));
        }
        EXPECT_EQ(FilesIn(dir / "folder"), 0u) << "no temporary is left in it";
        EXPECT_EQ(FilesIn(dir.path()), 1u) << "nor beside it";
    }
}

TEST(SafeFile, ALongNameLeavesRoomForTheTemporaryFile)
{
    TempDir dir;
    const std::string name = std::string(250, 'n') + ".bmp";  // 254 characters, the most many folders take
    WriteBytes(dir / name, {1, 2});
    // A temporary named after the whole target plus a suffix of a few characters would be too long
    // for such a folder and the save would fail.
    Picture().SaveToFile(dir / name);
    EXPECT_EQ(ReadBytes(dir / name), PlainBytes(Picture().SaveToMemory()));
    EXPECT_EQ(FilesIn(dir.path()), 1u);
}

#ifndef _WIN32
TEST(SafeFile, ASymbolicLinkIsWrittenThrough)
{
    TempDir dir;
    std::filesystem::create_directory(dir / "real");
    WriteBytes(dir / "real" / "skin.bmp", {1, 2});
    // The link's text is relative and counts from the folder that holds the link, not from the
    // working directory. The second link points at the first, so the save has two steps to follow.
    std::filesystem::create_symlink("real/skin.bmp", dir / "link.bmp");
    std::filesystem::create_symlink(dir / "link.bmp", dir / "link-to-link.bmp");
    Picture().SaveToFile(dir / "link-to-link.bmp");
    // Moving a finished temporary onto the link's own path would have turned the link into a plain
    // file and left the real one old.
    EXPECT_TRUE(std::filesystem::is_symlink(dir / "link.bmp"));
    EXPECT_TRUE(std::filesystem::is_symlink(dir / "link-to-link.bmp"));
    EXPECT_EQ(ReadBytes(dir / "real" / "skin.bmp"), PlainBytes(Picture().SaveToMemory()));
    EXPECT_EQ(FilesIn(dir / "real"), 1u);
    // A link to no file yet creates the file it names.
    std::filesystem::create_symlink("real/new.bmp", dir / "dangling.bmp");
    Picture().SaveToFile(dir / "dangling.bmp");
    EXPECT_EQ(ReadBytes(dir / "real" / "new.bmp"), PlainBytes(Picture().SaveToMemory()));
}

TEST(SafeFile, ALoopOfLinksIsRefusedAndStays)
{
    TempDir dir;
    std::error_code unsupported;
    // The first link reports failure through an error code, so a system that makes no links skips
    // the test; after that the throwing form will do.
    std::filesystem::create_symlink("b.bmp", dir / "a.bmp", unsupported);
    if (unsupported)
        GTEST_SKIP() << "this system makes no symbolic links here";
    std::filesystem::create_symlink("a.bmp", dir / "b.bmp");
    try {
        WriteFileSafely(dir / "a.bmp", std::vector<std::uint8_t> {1, 2, 3});
        ADD_FAILURE() << "the loop was written over";
    } catch (const EFCreateError& error) {
        EXPECT_EQ(error.what(),
                  "Cannot create file \"" + DisplayName(dir / "a.bmp") + "\". " +
                      std::make_error_code(std::errc::too_many_symbolic_link_levels).message());
    }
    EXPECT_TRUE(std::filesystem::is_symlink(dir / "a.bmp"));
    // Listing a folder does not follow its links, so the loop itself is harmless to the count
    // below.
    EXPECT_TRUE(std::filesystem::is_symlink(dir / "b.bmp"));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 2) << "nothing was left behind";
}

// A nearly full disk holding a folder that takes no new file and, in it, a file the user may
// write: full_disk_as_nobody.sh makes them and names the folder.
TEST(SafeFileFullDisk, AnInPlaceSaveThatDoesNotFitKeepsTheOldFile)
{
    const char* folder = std::getenv("TOVRIN_FULL_DISK_FOLDER");
    if (!folder)
        GTEST_SKIP() << "needs a nearly full disk; full_disk_as_nobody.sh makes one";
    const std::filesystem::path file = std::filesystem::path(folder) / "skin.bmp";
    const std::vector<std::uint8_t> old = ReadBytes(file);
    // 512 << 10 is 524288, so this is half a megabyte more than the old file. The script must
    // leave less room than that for the test to mean anything.
    const std::vector<std::uint8_t> larger(old.size() + (std::size_t(512) << 10), 0x5A);
    try {
        // The folder takes no new file, so there can be no temporary beside the target. The old
        // bytes have to survive an attempt to write over the file itself.
        WriteFileSafely(file, larger);
        ADD_FAILURE() << "a save that does not fit succeeded";
    } catch (const EImageError& error) {
        EXPECT_EQ(error.what(),
                  "Cannot create file \"" + DisplayName(file) + "\". " +
                      std::make_error_code(std::errc::no_space_on_device).message());
    }
    EXPECT_EQ(ReadBytes(file), old) << "the old file is byte for byte as it was";
    // One that fits is written over it whole, and the file takes its size.
    const std::vector<std::uint8_t> smaller(old.size() / 2, 0x33);
    WriteFileSafely(file, smaller);
    EXPECT_EQ(ReadBytes(file), smaller);
}

TEST(SafeFile, TheReplacedFilesPermissionsCarryOver)
{
    TempDir dir;
    using std::filesystem::perms;
    // The modes are 0600 and 0664. A usual umask of 022 takes group writing from a new file, so
    // the second mode survives just if it is set again on the replacement.
    for (const perms mode :
         {perms::owner_read | perms::owner_write,
          perms::owner_read | perms::owner_write | perms::group_read | perms::others_read | perms::group_write}) {
        WriteBytes(dir / "skin.bmp", {1});
        std::filesystem::permissions(dir / "skin.bmp", mode);
        Picture().SaveToFile(dir / "skin.bmp");
        EXPECT_EQ(std::filesystem::status(dir / "skin.bmp").permissions(), mode);
        EXPECT_EQ(ReadBytes(dir / "skin.bmp"), PlainBytes(Picture().SaveToMemory()));
    }
}

// What only a user who is not root meets. CI runs as root, so the test command runs this suite a
// second time as an unprivileged user (see permissions_as_nobody.sh).
class SafeFilePermissions : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Root passes permission checks, so the refusals below would not happen. Skipping in SetUp
        // keeps the test body from running.
        if (geteuid() == 0)
            GTEST_SKIP() << "root may write anything; run as another user";
    }
    // Saves to the target and requires the creation error with the path and this reason. Reaching
    // ADD_FAILURE means that the save returned normally.
    static void ExpectRefused(const std::filesystem::path& target, const std::string& reason)
    {
        try {
            Picture().SaveToFile(target);
            ADD_FAILURE() << "saved";
        } catch (const EFCreateError& error) {
            EXPECT_EQ(std::string(error.what()), "Cannot create file \"" + target.string() + "\". " + reason);
        }
    }
    TempDir dir;
};

TEST_F(SafeFilePermissions, AFolderWithoutWritePermissionTakesNoNewFile)
{
    std::filesystem::create_directory(dir / "locked");
    // Reading and entering stay allowed, so the folder can be listed and looked into; what is
    // missing is the right to create an entry.
    std::filesystem::permissions(dir / "locked",
                                 std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    ExpectRefused(dir / "locked" / "skin.bmp", "Permission denied");
    // Writing is allowed again before the test ends, because deleting entries from a folder needs
    // it.
    std::filesystem::permissions(dir / "locked", std::filesystem::perms::owner_all);
    EXPECT_EQ(FilesIn(dir / "locked"), 0u);
}

TEST_F(SafeFilePermissions, AReadOnlyFileIsRefusedAndKept)
{
    WriteBytes(dir / "skin.bmp", {7, 7});
    // The folder itself stays writable, and there POSIX lets a rename replace even a read-only
    // file. The refusal therefore has to come from looking at the file's own permissions.
    std::filesystem::permissions(dir / "skin.bmp",
                                 std::filesystem::perms::owner_read | std::filesystem::perms::group_read |
                                     std::filesystem::perms::others_read);
    ExpectRefused(dir / "skin.bmp", "Permission denied");
    EXPECT_EQ(ReadBytes(dir / "skin.bmp"), (std::vector<std::uint8_t> {7, 7}));
    EXPECT_EQ(FilesIn(dir.path()), 1u);
}

TEST_F(SafeFilePermissions, AWritableFileInALockedFolderIsWrittenInPlace)
{
    std::filesystem::create_directory(dir / "locked");
    WriteBytes(dir / "locked" / "skin.bmp", {7, 7});
    // The reverse of the test before: the folder refuses new entries but the file may be written,
    // so its contents are replaced without a temporary beside it.
    std::filesystem::permissions(dir / "locked",
                                 std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    Picture().SaveToFile(dir / "locked" / "skin.bmp");
    std::filesystem::permissions(dir / "locked", std::filesystem::perms::owner_all);
    EXPECT_EQ(ReadBytes(dir / "locked" / "skin.bmp"), PlainBytes(Picture().SaveToMemory()));
    EXPECT_EQ(FilesIn(dir / "locked"), 1u);
}

// A named pipe that no program reads yet: a shell's save waits for its reader and gives it every
// byte; a window's is refused at once, and the pipe stays as it was.
TEST(SafeFile, APipeWithoutAReaderIsWaitedForOrRefused)
{
    TempDir dir;
    const std::filesystem::path pipe = dir / "pipe.bmp";
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    const std::vector<std::uint8_t> bytes(200000, 7);  // more than a pipe holds at once
    try {
        // Opening a pipe for writing normally blocks until a reader opens it; on this road the
        // call must come back with an error instead.
        WriteFileSafely(pipe, bytes, TPipeWithoutReader::Refuse);
        ADD_FAILURE() << "written with no reader";
    } catch (const EFCreateError& error) {
        EXPECT_EQ(error.what(), "Cannot create file \"" + DisplayName(pipe) + "\". No program is reading the pipe");
    }
    // Still a pipe: the save did not put an ordinary file in its place.
    EXPECT_TRUE(std::filesystem::is_fifo(pipe));
    EXPECT_EQ(FilesIn(dir.path()), 1u);

    // The save blocks until the pipe is opened for reading, so it needs its own thread. It uses
    // pipe and bytes by reference, and both outlive the join.
    std::thread writer([&] { WriteFileSafely(pipe, bytes); });
    std::ifstream reader(pipe, std::ios::binary);
    // Reads until the writer closes its end. Joining before this would hang: the pipe fills up and
    // the writer waits for someone to empty it.
    const std::vector<std::uint8_t> read {std::istreambuf_iterator<char>(reader), {}};
    writer.join();
    EXPECT_EQ(read, bytes);
    EXPECT_TRUE(std::filesystem::is_fifo(pipe));
}

// A reader that takes a few bytes and goes: the save fails with the system's reason, and the
// program lives on, on the shell's road and the window's.
TEST(SafeFile, APipeWhoseReaderGoesFailsTheSaveAndNotTheProgram)
{
    TempDir dir;
    const std::filesystem::path pipe = dir / "pipe.bmp";
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    const std::vector<std::uint8_t> bytes(200000, 7);  // more than a pipe holds at once
    for (const TPipeWithoutReader road : {TPipeWithoutReader::Wait, TPipeWithoutReader::Refuse}) {
        // O_NONBLOCK lets the read end open although there is no writer yet. It is open before the
        // save starts, so both roads find a reader.
        const int readEnd = open(pipe.c_str(), O_RDONLY | O_NONBLOCK);
        ASSERT_GE(readEnd, 0);
        std::thread reader([readEnd] {
            pollfd waiting {readEnd, POLLIN, 0};
            // Waits without a time limit for the first bytes; a non-blocking read made too early
            // would return with nothing. After at most 16 bytes the end is closed, with most of
            // the 200000 still to be written.
            poll(&waiting, 1, -1);
            char some[16];
            [[maybe_unused]] const ssize_t taken = read(readEnd, some, sizeof some);
            close(readEnd);
        });
        try {
            WriteFileSafely(pipe, bytes, road);
            ADD_FAILURE() << "written whole to a reader that went";
        } catch (const EWriteError& error) {
            // Writing to a pipe without a reader raises SIGPIPE, which by default ends the
            // process. Getting here with EPIPE shows that the signal did not do so.
            EXPECT_EQ(error.what(), std::string("Stream write error. ") + std::generic_category().message(EPIPE));
        }
        // The read end is closed by the time the thread ends, so the next pass starts with no
        // reader but its own.
        reader.join();
        EXPECT_TRUE(std::filesystem::is_fifo(pipe));
    }
}
#endif

}  // namespace
