// What a killed save leaves, and what the next save or start does with it.
#include "platform/native_file.h"
#include "platform/safe_file.h"
#include "platform/save_guard.h"

#include "files.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <thread>

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace {

// The user's state folder in a folder of the test's own.
class SaveGuard : public ::testing::Test {
protected:
#ifdef _WIN32
    static constexpr const wchar_t* kStateVariable = L"LOCALAPPDATA";
    void SetUp() override
    {
        // The old value is copied before SetState replaces it. A variable that was not set leaves
        // `saved` empty.
        if (const wchar_t* was = _wgetenv(kStateVariable))
            saved = was;
        SetState((dir / "state").wstring());
    }
    void TearDown() override
    {
        // _wputenv_s with an empty value removes the variable, so one that was unset before the
        // test is unset again after it.
        SetState(saved);
    }
    static void SetState(const std::wstring& folder)
    {
        _wputenv_s(kStateVariable, folder.c_str());
    }
    std::wstring saved;
#else
    void SetUp() override
    {
        // The value is copied into a std::string at once, because the setenv below may invalidate
        // the pointer getenv gave.
        saved = std::getenv("XDG_STATE_HOME") ? std::getenv("XDG_STATE_HOME") : "";
        setenv("XDG_STATE_HOME", (dir / "state").c_str(), 1);
    }
    void TearDown() override
    {
        // An empty `saved` stands for a variable that was not set, so it is removed rather than
        // set to an empty path.
        if (saved.empty())
            unsetenv("XDG_STATE_HOME");
        else
            setenv("XDG_STATE_HOME", saved.c_str(), 1);
    }
    // An id no process has: that of a child that has ended.
    static int EndedProcess()
    {
        const pid_t child = fork();
        // _exit ends the child without running exit handlers or flushing stdio buffers it
        // inherited, which would repeat the parent's output.
        if (child == 0)
            _exit(0);
        int status = 0;
        // Waiting reaps the child. Until then it would stay a zombie whose id still counts as a
        // process.
        waitpid(child, &status, 0);
        return int(child);
    }
    std::string saved;
#endif

    TempDir dir;
    const std::vector<std::uint8_t> old = {1, 2, 3, 4, 5, 6, 7, 8};
};

}  // namespace

TEST_F(SaveGuard, ALockIsNamedAfterItsTargetAndGoesWithTheSave)
{
    struct Case {
        std::string name;
        std::string inLock;  // UTF-8, cut between characters where the name is long
    };
    std::string accents;
    // Forty two-byte characters make 80 bytes, more than a lock name takes. The last case expects
    // "a" and 62 of them: 63 bytes, 31 whole accents. One byte more would split the next accent.
    for (int n = 0; n < 40; ++n)
        accents += "\xC3\xA9";
    for (const Case& c : {Case {"skin.bmp", "skin.bmp"}, Case {"skin \xC3\xA9.bmp", "skin \xC3\xA9.bmp"},
                          Case {"\xE6\x97\xA5\xE6\x9C\xAC.bmp", "\xE6\x97\xA5\xE6\x9C\xAC.bmp"},
                          Case {"a" + accents, "a" + accents.substr(0, 62)}}) {
        const std::filesystem::path target = dir.path() / PathFromUtf8(c.name);
        {
            // The lock lives only for this block, so the folder can be looked at while it is held
            // and again after its destructor has run.
            const TSaveLock lock(target);
            const std::vector<std::string> held = RegularFileNames(SaveStateFolder());
            ASSERT_EQ(held.size(), 1u) << c.name;
            // What stands before the first hyphen is skipped, so the check rests on the readable
            // part of the name alone.
            EXPECT_EQ(held[0].substr(held[0].find('-') + 1), c.inLock + ".lock");
        }
        EXPECT_TRUE(RegularFileNames(SaveStateFolder()).empty()) << c.name << ": the lock stayed";
        WriteFileSafely(target, old);
        EXPECT_EQ(ReadBytes(target), old);
        EXPECT_TRUE(RegularFileNames(SaveStateFolder()).empty()) << c.name << ": the save left its lock";
    }
}

TEST_F(SaveGuard, SavesOfOneFileTakeTurns)
{
    const auto target = dir / "skin.bmp";
    std::atomic<int> inside {0}, together {0};
    std::vector<std::thread> savers;
    for (int saver = 0; saver < 3; ++saver)
        savers.emplace_back([&] {
            for (int save = 0; save < 30; ++save) {
                const TSaveLock lock(target);
                // inside++ gives the count before this thread came in. Anything but 0 means
                // another saver is still between the lock and the decrement, and that overlap is
                // added to `together`.
                together += inside++ != 0;
                // Yielding while the lock is held gives the other savers a chance to run into it,
                // so a lock that does not exclude them is more likely to show.
                std::this_thread::yield();
                // The count goes down before `lock` is destroyed at the end of the pass. The other
                // way round, the next holder could see a 1 left over and report a false overlap.
                --inside;
            }
        });
    for (std::thread& saver : savers)
        saver.join();
    EXPECT_EQ(together, 0) << "two held the lock at once";
    EXPECT_TRUE(RegularFileNames(SaveStateFolder()).empty());
}

#ifndef _WIN32
TEST_F(SaveGuard, AFileLeftTornIsGivenBackItsOldBytesAtTheNextStart)
{
    const auto target = dir / "skin.bmp";
    WriteBytes(target, old);
    // As a save in place leaves it when killed part-way: the copy kept, the file half new.
    KeepRecoveryCopy(target);
    WriteBytes(target, {9, 9, 9, 9, 5, 6, 7, 8});
    EXPECT_EQ(RestoreInterruptedSaves(), std::vector<std::string> {target.string()});
    EXPECT_EQ(ReadBytes(target), old);
    // A second start finds nothing to do, so a file saved normally later is not put back to old
    // bytes.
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
    // This file still equals its copy, so nothing is given back and the answer is false.
    EXPECT_FALSE(RestoreInterruptedSave(other));
    EXPECT_EQ(ReadBytes(other), old);

    WriteFileSafely(target, std::vector<std::uint8_t> {4, 4, 4});
    EXPECT_EQ(ReadBytes(target), (std::vector<std::uint8_t> {4, 4, 4}));
    EXPECT_FALSE(RestoreInterruptedSave(target)) << "the save took the copy with it";
    std::size_t left = 0;
    // Lock files are passed over, so what is counted is recovery copies. The copy of other.bmp
    // counts too: finding its file untouched must also have led to its removal.
    for (const auto& entry : std::filesystem::directory_iterator(SaveStateFolder()))
        left += entry.path().extension() != ".lock";
    EXPECT_EQ(left, 0u);
}

TEST_F(SaveGuard, ASaveRemovesTheTemporariesOfWritersThatAreGone)
{
    // TemporaryName puts the id of the calling process in the name, so despite its variable's name
    // this file belongs to a writer that is still running.
    const auto ended = dir / TemporaryName("x", 1).filename();
    const std::filesystem::path gone = dir / (".tovrin-" + std::to_string(EndedProcess()) + "-0000abcd.tmp");
    const std::filesystem::path running = dir / ".tovrin-1-0000abcd.tmp";  // init never ends
    const std::filesystem::path oldKind = dir / ".tovrin-0000abcd.tmp";
    // It has the prefix and a number, but does not end in .tmp.
    const std::filesystem::path notOurs = dir / ".tovrin-12-notes.txt";
    for (const auto& file : {ended, gone, running, oldKind, notOurs})
        WriteBytes(file, old);
    // The clean-up is a side effect of saving into the same folder; the target itself has no part
    // in the five names.
    WriteFileSafely(dir / "skin.bmp", old);
    EXPECT_FALSE(std::filesystem::exists(gone));
    EXPECT_TRUE(std::filesystem::exists(ended)) << "this process's own are its to remove";
    EXPECT_TRUE(std::filesystem::exists(running));
    EXPECT_TRUE(std::filesystem::exists(oldKind)) << "no writer is named in it";
    EXPECT_TRUE(std::filesystem::exists(notOurs));
    // The second argument is written as eight hex digits, padded with zeros: 0xab becomes
    // 000000ab.
    EXPECT_EQ(TemporaryName(dir / "skin.bmp", 0xab).filename().string(),
              ".tovrin-" + std::to_string(getpid()) + "-000000ab.tmp");
}
#endif
