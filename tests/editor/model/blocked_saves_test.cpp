// Saves onto a named pipe that no program reads: the window never waits in the open for a reader
// that may never come. Each save is refused at once with the reason, and nothing on disk changes.
#include "form_fixture.h"

#include "widgets/menu_bar.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <mutex>
#include <set>
#include <thread>

namespace {

using BlockedSaves = FormTest;

// Frees a save that waits for the pipe's reader, should one still wait at the deadline: a reader
// comes then, takes what is written and goes, so that the test ends and says so.
class TPipeRescue {
public:
    TPipeRescue(const std::filesystem::path& pipe, std::chrono::seconds deadline)
        : thread_([this, pipe, deadline] {
              std::unique_lock lock(mutex_);
              if (ended_.wait_for(lock, deadline, [this] { return returned_; }))
                  return;
              rescued_ = true;
              lock.unlock();
              // Opened at once whoever waits; then each read waits for bytes until the writer goes.
              const int reader = open(pipe.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
              if (reader < 0)
                  return;
              fcntl(reader, F_SETFL, fcntl(reader, F_GETFL) & ~O_NONBLOCK);
              char buffer[4096];
              while (read(reader, buffer, sizeof buffer) > 0) { }
              close(reader);
          })
    {
    }
    ~TPipeRescue() { Returned(); }
    TPipeRescue(const TPipeRescue&) = delete;
    TPipeRescue& operator=(const TPipeRescue&) = delete;

    // The save came back; true when it did only because a reader came.
    bool Returned()
    {
        {
            const std::lock_guard lock(mutex_);
            returned_ = true;
        }
        ended_.notify_all();
        if (thread_.joinable())
            thread_.join();
        return rescued_;
    }

private:
    std::mutex mutex_;
    std::condition_variable ended_;
    bool returned_ = false;
    bool rescued_ = false;
    std::thread thread_;
};

// Each name in the folder with its kind.
std::set<std::pair<std::string, int>> Listing(const std::filesystem::path& folder)
{
    std::set<std::pair<std::string, int>> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.emplace(entry.path().filename().string(), int(entry.symlink_status().type()));
    return names;
}

TEST_F(BlockedSaves, APipeThatNoProgramReadsIsRefusedAtOnceOnEveryRoad)
{
    const std::filesystem::path bmp = dir / "pipe.bmp", png = dir / "pipe.png";
    ASSERT_EQ(::mkfifo(bmp.c_str(), 0600), 0);
    ASSERT_EQ(::mkfifo(png.c_str(), 0600), 0);
    load(StripOf(3, 1));
    importInto(form.tbNew, clWhite);
    const auto listing = Listing(dir.path());
    struct Road {
        const char* name;
        const std::filesystem::path& pipe;
        std::function<void()> save;
    };
    const Road roads[] = {
        {"Save", bmp, [&] { form.bnSave->click(); }},
        {"Save Source As", png, [&] { form.MenuBar->SaveSourceAs->trigger(); }},
        {"Save Dark Skin", bmp, [&] { form.Commands.SaveDarkSkin(); }},
        {"a slot's icon in Save mode", bmp,
         [&] {
             form.sbSave->click();
             form.tbOpen->click();
             form.sbAdd->click();
         }},
    };
    for (const Road& road : roads) {
        SCOPED_TRACE(road.name);
        dialogs.messages.clear();
        dialogs.choose(road.pipe.string());
        dialogs.reply("Yes");  // "pipe.bmp already exists. Do you want to replace it?"
        TPipeRescue rescue(road.pipe, std::chrono::seconds(10));
        road.save();
        EXPECT_FALSE(rescue.Returned()) << "the save waited for a reader";
        ASSERT_EQ(dialogs.messages.size(), 1u);
        EXPECT_EQ(dialogs.messages[0].text,
                  "Cannot create file \"" + road.pipe.string() + "\". No program is reading the pipe.");
        EXPECT_EQ(Listing(dir.path()), listing);
        EXPECT_TRUE(form.Commands.Document().Modified());
    }
}

}  // namespace
