// Reads that never end on their own, as a named pipe no one writes to and an artwork reader that
// never answers: each ends when the user cancels its wait, and the skin stays as it was.
#include "form_fixture.h"

#include "widgets/menu_bar.h"
#include "windows/theme_dialog.h"

#include "errors.h"
#include "formats/reader_process.h"
#include "formats/reader_session.h"
#include "model/icon_theme.h"

#include "files.h"
#include "temp_dir.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>

namespace {

using BlockedReads = FormTest;

// This process's threads, as the system lists them.
std::ptrdiff_t Threads()
{
    return std::distance(std::filesystem::directory_iterator("/proc/self/task"), {});
}

TEST_F(BlockedReads, ANamedPipeOnEveryRoadIsCancelledAndChangesNothing)
{
    ASSERT_EQ(::mkfifo((dir / "pipe.bmp").c_str(), 0600), 0);
    ASSERT_EQ(::mkfifo((dir / "pipe.png").c_str(), 0600), 0);
    load(StripOf(3, 1));
    const auto loaded = contents();
    const std::string bmp = (dir / "pipe.bmp").string(), png = (dir / "pipe.png").string();
    struct Road {
        const char* name;
        std::function<void()> take;
        const char* shown;
    };
    const Road roads[] = {
        {"a slot click",
         [&] {
             dialogs.choose(bmp);
             form.tbProperties->click();
         },
         "Reading pipe.bmp\u2026"},
        {"Load",
         [&] {
             dialogs.choose(bmp);
             form.bnLoad->click();
         },
         "Reading pipe.bmp\u2026"},
        {"the command line", [&] { form.OpenAtStart(bmp); }, "Reading pipe.bmp\u2026"},
        {"Open Source",
         [&] {
             dialogs.choose(png);
             form.MenuBar->OpenSource->trigger();
         },
         "Reading pipe.png\u2026"},
        {"Import Artwork",
         [&] {
             dialogs.chooseFiles({png});
             form.Commands.ImportArtwork(0);
         },
         "Reading pipe.png\u2026"},
    };
    for (const Road& road : roads) {
        SCOPED_TRACE(road.name);
        const std::ptrdiff_t threads = Threads();
        dialogs.cancelAfter.push_back(200);
        road.take();
        EXPECT_TRUE(QTest::qWaitFor([&] { return Threads() <= threads; }, 10000))
            << "the read given up on ends, not waiting for a writer for ever";
        EXPECT_EQ(contents(), loaded);
        EXPECT_TRUE(dialogs.messages.empty()) << dialogs.messages.front().text;
        ASSERT_FALSE(dialogs.waits.empty());
        EXPECT_EQ(dialogs.waits.back(), road.shown);
        EXPECT_TRUE(dialogs.cancelAfter.empty()) << "the read waited, and the user cancelled";
    }
    EXPECT_FALSE(form.Commands.Document().Modified());
}

TEST_F(BlockedReads, AReaderThatNeverAnswersIsCancelledAndEnded)
{
    // A reader that says where it runs and then waits for ever.
    const auto reader = dir / "hanging-reader";
    std::ofstream(reader) << "#!/bin/sh\necho $$ > '" << (dir / "reader.pid").string() << "'\nexec sleep 600\n";
    std::filesystem::permissions(reader, std::filesystem::perms::owner_all);
    const QByteArray before = qgetenv("TOVRIN_ARTWORK_READER");
    qputenv("TOVRIN_ARTWORK_READER", QByteArray::fromStdString(reader.string()));
    const std::string svg = "<svg xmlns='http://www.w3.org/2000/svg' width='8' height='8'/>";
    WriteBytes(dir / "art.svg", std::vector<std::uint8_t>(svg.begin(), svg.end()));

    load(StripOf(2, 1));
    const auto loaded = contents();
    // Cancelled once the reader has started.
    dialogs.chooseFiles({(dir / "art.svg").string()});
    dialogs.cancelWhen.push_back([&] {
        std::error_code absent;
        return std::filesystem::file_size(dir / "reader.pid", absent) > 1 && !absent;
    });
    form.Commands.ImportArtwork(0);
    qputenv("TOVRIN_ARTWORK_READER", before);
    EXPECT_EQ(contents(), loaded);
    pid_t pid = 0;
    std::ifstream(dir / "reader.pid") >> pid;
    ASSERT_GT(pid, 0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return ::kill(pid, 0) != 0; }, 10000)) << "the reader is ended";
}

}  // namespace

namespace {

// A theme of drawings whose reader never answers: the dialog closes at once, its reading stops on
// its own and ends the reader, and the window answers meanwhile.
TEST_F(BlockedReads, TheThemeDialogClosesWhileItsThemeIsRead)
{
    const auto reader = dir / "hanging-reader";
    std::ofstream(reader) << "#!/bin/sh\necho $$ > '" << (dir / "reader.pid").string() << "'\nexec sleep 600\n";
    std::filesystem::permissions(reader, std::filesystem::perms::owner_all);
    const QByteArray before = qgetenv("TOVRIN_ARTWORK_READER");
    qputenv("TOVRIN_ARTWORK_READER", QByteArray::fromStdString(reader.string()));
    const auto theme = dir / "icons" / "drawn";
    std::filesystem::create_directories(theme / "scalable");
    std::ofstream(theme / "index.theme")
        << "[Icon Theme]\nName=Drawn\nDirectories=scalable\n[scalable]\nSize=32\nType=Scalable\n";
    std::ofstream(theme / "scalable" / "document-new.svg") << "<svg xmlns='http://www.w3.org/2000/svg'/>";

    auto* dialog = new TIconThemeDialog({QString::fromStdString((dir / "icons").string())}, TArtworkSettings {});
    dialog->show();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            std::error_code absent;
            return std::filesystem::file_size(dir / "reader.pid", absent) > 1 && !absent;
        },
        10000));
    EXPECT_TRUE(dialog->IsReading());
    // The window answers while the reader hangs.
    dialog->DarkToolbar->click();
    EXPECT_EQ(dialog->Settings().matte, kDarkToolbarFace);
    QTest::keyClick(dialog, Qt::Key_Escape);
    EXPECT_FALSE(dialog->isVisible());
    QElapsedTimer closing;
    closing.start();
    delete dialog;
    EXPECT_LT(closing.elapsed(), 1000 * kReaderWallSeconds / 3) << "the window did not wait for the reader";
    qputenv("TOVRIN_ARTWORK_READER", before);
    pid_t pid = 0;
    std::ifstream(dir / "reader.pid") >> pid;
    ASSERT_GT(pid, 0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return ::kill(pid, 0) != 0; }, 10000)) << "the reader is ended";
}

}  // namespace

namespace {

// The reader waits on a named pipe no one writes to; the program that started it is killed
// outright. The reader ends with it.
TEST(OrphanReader, EndsWithTheProgramThatStartedIt)
{
    TempDir dir;
    ASSERT_EQ(::mkfifo((dir / "pipe.svg").c_str(), 0600), 0);
    const std::string reader = qgetenv("TOVRIN_ARTWORK_READER").toStdString();
    const auto pidFile = dir / "reader.pid";
    QProcess parent;
    parent.start("/bin/sh",
                 {"-c",
                  QString::fromStdString("'" + reader + "' '" + (dir / "pipe.svg").string() + "' 32 svg & echo $! > '" +
                                         pidFile.string() + "'; wait")});
    ASSERT_TRUE(parent.waitForStarted());
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            std::error_code absent;
            return std::filesystem::file_size(pidFile, absent) > 1 && !absent;
        },
        10000));
    pid_t pid = 0;
    std::ifstream(pidFile) >> pid;
    ASSERT_GT(pid, 0);
    // Once it waits on the pipe (Linux's name for a pipe's wait for its other end): its own
    // limits are set by then.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            std::ifstream status("/proc/" + std::to_string(pid) + "/wchan");
            std::string waiting;
            status >> waiting;
            return waiting == "wait_for_partner";
        },
        10000));
    ::kill(pid_t(parent.processId()), SIGKILL);
    parent.waitForFinished();
    const bool ended = QTest::qWaitFor([&] { return ::kill(pid, 0) != 0; }, 10000);
    if (!ended)
        ::kill(pid, SIGKILL);
    EXPECT_TRUE(ended) << "the reader outlived the program that started it";
    const int writer = ::open((dir / "pipe.svg").c_str(), O_WRONLY | O_NONBLOCK);
    if (writer >= 0)
        ::close(writer);
}

// A reader that spends its processor time is told by the limit it ran into, whatever signal the
// system ended it with.
TEST(ReaderLimits, TheProcessorTimeLimitIsNamed)
{
    TempDir dir;
    const auto reader = dir / "spinning-reader";
    std::ofstream(reader) << "#!/bin/sh\nulimit -t " << kReaderCpuSeconds << "\nwhile :; do :; done\n";
    std::filesystem::permissions(reader, std::filesystem::perms::owner_all);
    try {
        // Time enough in all for the processor time to run out first on a busy machine.
        ReadInReaderProcess(reader, (dir / "art.svg").string(), "SVG", "svg", 32, 6 * kReaderCpuSeconds);
        ADD_FAILURE() << "read";
    } catch (const EImageError& error) {
        EXPECT_STREQ(error.what(), "SVG image could not be read: the reader took more than 10 s of processor time");
    }
}

}  // namespace

namespace {

// The files of one run, read by one reader process: a file it cannot read costs no new process,
// one it never answers for is ended and the next file gets a new reader.
TEST(ReaderSession, OneReaderReadsTheRunOfFiles)
{
    TempDir dir;
    const std::string svg = "<svg xmlns='http://www.w3.org/2000/svg' width='8' height='8'>"
                            "<rect width='8' height='8' fill='#2040c0'/></svg>";
    WriteBytes(dir / "a.svg", std::vector<std::uint8_t>(svg.begin(), svg.end()));
    WriteBytes(dir / "bad.svg", {'<', 's', 'v', 'g'});
    const std::filesystem::path reader = qgetenv("TOVRIN_ARTWORK_READER").toStdString();
    TReaderSession session;
    const TRgbaPicture first = session.Read(reader, (dir / "a.svg").string(), "SVG", "svg", 32);
    EXPECT_EQ(first, ReadInReaderProcess(reader, (dir / "a.svg").string(), "SVG", "svg", 32))
        << "the same pixels as a reader of its own gives";
    try {
        session.Read(reader, (dir / "bad.svg").string(), "SVG", "svg", 32);
        ADD_FAILURE() << "read";
    } catch (const EImageError& error) {
        EXPECT_STREQ(error.what(), "SVG image is not valid");
    }
    EXPECT_EQ(session.Read(reader, (dir / "a.svg").string(), "SVG", "svg", 16).Width(), 16);
    EXPECT_EQ(session.Started(), 1);

    // A reader that never answers: that file takes its time, and the next has a reader anew.
    const auto hanging = dir / "hanging-reader";
    std::ofstream(hanging) << "#!/bin/sh\nexec sleep 600\n";
    std::filesystem::permissions(hanging, std::filesystem::perms::owner_all);
    try {
        session.Read(hanging, (dir / "a.svg").string(), "SVG", "svg", 32, 1);
        ADD_FAILURE() << "read";
    } catch (const EImageError& error) {
        EXPECT_STREQ(error.what(), "SVG image could not be read: the reader took longer than 1 s");
    }
    EXPECT_EQ(session.Read(reader, (dir / "a.svg").string(), "SVG", "svg", 32), first);
    EXPECT_EQ(session.Started(), 3);
}

// A theme of drawings starts one reader for all its icons.
TEST(ReaderSession, AThemeOfDrawingsStartsOneReader)
{
    TempDir dir;
    const auto theme = dir / "icons" / "drawn";
    std::filesystem::create_directories(theme / "scalable");
    std::ofstream(theme / "index.theme")
        << "[Icon Theme]\nName=Drawn\nDirectories=scalable\n[scalable]\nSize=32\nType=Scalable\n";
    for (const char* name : {"document-new", "document-open", "edit-copy", "edit-delete"})
        std::ofstream(theme / "scalable" / (std::string(name) + ".svg"))
            << "<svg xmlns='http://www.w3.org/2000/svg' width='8' height='8'><rect width='8' height='4'/></svg>";
    const std::string real = qgetenv("TOVRIN_ARTWORK_READER").toStdString();
    const auto counting = dir / "counting-reader";
    std::ofstream(counting) << "#!/bin/sh\necho started >> '" << (dir / "starts").string() << "'\nexec '" << real
                            << "' \"$@\"\n";
    std::filesystem::permissions(counting, std::filesystem::perms::owner_all);
    qputenv("TOVRIN_ARTWORK_READER", QByteArray::fromStdString(counting.string()));
    const TThemeSkin skin = BuildThemeSkin("drawn", {QString::fromStdString((dir / "icons").string())}, {});
    qputenv("TOVRIN_ARTWORK_READER", QByteArray::fromStdString(real));
    EXPECT_LT(skin.missing.size(), 18u - 3);
    EXPECT_TRUE(skin.unreadable.empty()) << skin.unreadable.front();
    std::ifstream starts(dir / "starts");
    int count = 0;
    for (std::string line; std::getline(starts, line);)
        ++count;
    EXPECT_EQ(count, 1);
}

}  // namespace
