// A save that fails part-way must leave no new file and the old one as it was.
#include "bitmap.h"
#include "errors.h"
#include "safe_file.h"

#include "files.h"
#include "temp_dir.h"
#include "pictures.h"

#include <gtest/gtest.h>

#ifndef _WIN32
#include <unistd.h>
#endif

namespace {

// Writes half of what it is given and reports the rest as not written, as a full disk does.
std::size_t WriteHalf(const void* data, std::size_t size, std::size_t count, std::FILE* file)
{
    // Half the items really reach the file, so a partial file exists when the caller learns of the
    // failure. An odd count rounds down, and a single item writes nothing.
    return std::fwrite(data, size, count / 2, file);
}

// Swaps the write function for as long as the object lives. The function is set globally, so the
// destructor must put the normal one back even when a test leaves early, or later saves would fail
// too.
class FailingWrites {
public:
    FailingWrites() { SetFileWriteFunction(WriteHalf); }
    ~FailingWrites() { SetFileWriteFunction(nullptr); }
};

std::size_t FilesIn(const std::filesystem::path& folder)
{
    // A default-constructed directory_iterator is the end, so the distance is the number of
    // entries, subfolders included.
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
        FailingWrites failing;
        try {
            Picture().SaveToFile(dir / "skin.bmp");
            ADD_FAILURE() << "saved";
        } catch (const EImageError& error) {
            EXPECT_STREQ(error.what(), "Stream write error");
        }
        // The same failure on a name that did not exist before: the count below would be 2 if
        // new.bmp or a temporary stayed.
        EXPECT_THROW(Picture().SaveToFile(dir / "new.bmp"), EWriteError);
    }
    EXPECT_EQ(ReadBytes(dir / "skin.bmp"), old);
    EXPECT_EQ(FilesIn(dir.path()), 1u) << "no new or temporary file is left";

    Picture().SaveToFile(dir / "skin.bmp");  // and with the disk back, the save goes through
    EXPECT_EQ(ReadBytes(dir / "skin.bmp"), Picture().SaveToMemory());
}

TEST(SafeFile, AFolderThatIsAFileCannotBeWrittenInto)
{
    TempDir dir;
    WriteBytes(dir / "plain", {1});
    const auto target = dir / "plain" / "skin.bmp";
    try {
        Picture().SaveToFile(target);
        ADD_FAILURE() << "saved";
    } catch (const EFCreateError& error) {
        // The path goes through a regular file, which the system refuses with its own text, and
        // the message must carry that text after the full target path.
        EXPECT_EQ(std::string(error.what()), "Cannot create file \"" + target.string() + "\". Not a directory");
    }
    EXPECT_EQ(ReadBytes(dir / "plain"), std::vector<std::uint8_t>{1});
}

TEST(SafeFile, AFolderWithoutWritePermissionGivesTheSystemsReason)
{
#ifdef _WIN32
    GTEST_SKIP() << "permissions are not POSIX modes here";
#else
    // Permission bits do not stop root, so the save would succeed and the test would fail for no
    // reason.
    if (geteuid() == 0)
        GTEST_SKIP() << "root may write into any folder";
    TempDir dir;
    std::filesystem::create_directory(dir / "locked");
    WriteBytes(dir / "locked" / "skin.bmp", {7, 7});
    // Read and execute let the folder be listed and entered, but without write no entry can be
    // created in it, although skin.bmp itself is writable.
    std::filesystem::permissions(dir / "locked", std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    const auto target = dir / "locked" / "skin.bmp";
    try {
        Picture().SaveToFile(target);
        ADD_FAILURE() << "saved";
    } catch (const EFCreateError& error) {
        EXPECT_EQ(std::string(error.what()), "Cannot create file \"" + target.string() + "\". Permission denied");
    }
    // Write permission has to come back before `dir` goes out of scope, or the file inside could
    // not be deleted.
    std::filesystem::permissions(dir / "locked", std::filesystem::perms::owner_all);
    EXPECT_EQ(ReadBytes(target), (std::vector<std::uint8_t>{7, 7}));
#endif
}

}  // namespace
