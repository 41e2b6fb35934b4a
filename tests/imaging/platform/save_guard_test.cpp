// What a killed save leaves, and what the next save or start does with it.
#include "platform/native_file.h"
#include "platform/safe_file.h"
#include "platform/save_guard.h"

#include "files.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The user's state folder in a folder of the test's own.
class SaveGuard : public ::testing::Test {
protected:
    void SetUp() override
    {
        saved = std::getenv("XDG_STATE_HOME") ? std::getenv("XDG_STATE_HOME") : "";
        setenv("XDG_STATE_HOME", (dir / "state").c_str(), 1);
    }
    void TearDown() override
    {
        if (saved.empty())
            unsetenv("XDG_STATE_HOME");
        else
            setenv("XDG_STATE_HOME", saved.c_str(), 1);
    }
    // An id no process has: that of a child that has ended.
    static int EndedProcess()
    {
        const pid_t child = fork();
        if (child == 0)
            _exit(0);
        int status = 0;
        waitpid(child, &status, 0);
        return int(child);
    }

    TempDir dir;
    std::string saved;
    const std::vector<std::uint8_t> old = {1, 2, 3, 4, 5, 6, 7, 8};
};

}  // namespace

TEST_F(SaveGuard, AFileLeftTornIsGivenBackItsOldBytesAtTheNextStart)
{
    const auto target = dir / "skin.bmp";
    WriteBytes(target, old);
    // As a save in place leaves it when killed part-way: the copy kept, the file half new.
    KeepRecoveryCopy(target);
    WriteBytes(target, {9, 9, 9, 9, 5, 6, 7, 8});
    EXPECT_EQ(RestoreInterruptedSaves(), std::vector<std::string> {target.string()});
    EXPECT_EQ(ReadBytes(target), old);
    EXPECT_TRUE(RestoreInterruptedSaves().empty()) << "the copy is gone once given back";
    EXPECT_EQ(RestoredNote("skin.bmp"), "skin.bmp was given back as it was before a save of it was interrupted");
}

TEST_F(SaveGuard, TheNextSaveMendsItsTargetFirstAndLeavesNoCopy)
{
    const auto target = dir / "skin.bmp";
    WriteBytes(target, old);
    KeepRecoveryCopy(target);
    WriteBytes(target, {9, 9});
    // An untouched file keeps what it has.
    const auto other = dir / "other.bmp";
    WriteBytes(other, old);
    KeepRecoveryCopy(other);
    EXPECT_FALSE(RestoreInterruptedSave(other));
    EXPECT_EQ(ReadBytes(other), old);

    WriteFileSafely(target, std::vector<std::uint8_t> {4, 4, 4});
    EXPECT_EQ(ReadBytes(target), (std::vector<std::uint8_t> {4, 4, 4}));
    EXPECT_FALSE(RestoreInterruptedSave(target)) << "the save took the copy with it";
    std::size_t left = 0;
    for (const auto& entry : std::filesystem::directory_iterator(SaveStateFolder()))
        left += entry.path().extension() != ".lock";
    EXPECT_EQ(left, 0u);
}

TEST_F(SaveGuard, ASaveRemovesTheTemporariesOfWritersThatAreGone)
{
    const auto ended = dir / TemporaryName("x", 1).filename();
    const std::filesystem::path gone = dir / (".tovrin-" + std::to_string(EndedProcess()) + "-0000abcd.tmp");
    const std::filesystem::path running = dir / ".tovrin-1-0000abcd.tmp";  // init never ends
    const std::filesystem::path oldKind = dir / ".tovrin-0000abcd.tmp";
    const std::filesystem::path notOurs = dir / ".tovrin-12-notes.txt";
    for (const auto& file : {ended, gone, running, oldKind, notOurs})
        WriteBytes(file, old);
    WriteFileSafely(dir / "skin.bmp", old);
    EXPECT_FALSE(std::filesystem::exists(gone));
    EXPECT_TRUE(std::filesystem::exists(ended)) << "this process's own are its to remove";
    EXPECT_TRUE(std::filesystem::exists(running));
    EXPECT_TRUE(std::filesystem::exists(oldKind)) << "no writer is named in it";
    EXPECT_TRUE(std::filesystem::exists(notOurs));
    EXPECT_EQ(TemporaryName(dir / "skin.bmp", 0xab).filename().string(),
              ".tovrin-" + std::to_string(getpid()) + "-000000ab.tmp");
}
#endif
