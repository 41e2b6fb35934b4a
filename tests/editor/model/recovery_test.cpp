#include "model/recovery.h"

#include "app_info.h"

#include "platform/native_file.h"
#include "platform/safe_file.h"
#include "skin_strip.h"

#include "files.h"
#include "pictures.h"
#include "png_builder.h"
#include "scripted_dialogs.h"
#include "system_reasons.h"
#include "temp_dir.h"

#include <QDirIterator>
#include <QProcess>
#include <QSysInfo>
#include <QTest>

#include <gtest/gtest.h>

#include <fstream>
#include <functional>

namespace {

QString Q(const std::filesystem::path& path)
{
    return QString::fromStdString(path.string());
}

// The files of `pattern` below `folder`, wherever the platform puts them.
QStringList FilesBelow(const std::filesystem::path& folder, const QString& pattern)
{
    QStringList files;
    QDirIterator found(Q(folder), {pattern}, QDir::Files, QDirIterator::Subdirectories);
    while (found.hasNext())
        files << found.next();
    return files;
}

QStringList RecoveryFiles(const std::filesystem::path& folder)
{
    return FilesBelow(folder, "*.recovery");
}

// The real editor, with its data folder `data` and its icon themes below `dir`, started with
// `arguments`.
void StartEditor(QProcess& editor, const TempDir& dir, const std::filesystem::path& data, const QStringList& arguments)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    environment.insert("XDG_DATA_DIRS", Q(dir.path()));
    environment.insert("HOME", Q(dir.path()));
    environment.insert("XDG_DATA_HOME", Q(data));
    editor.setProcessEnvironment(environment);
    editor.start(TOVRIN_SKIN_BUILDER, arguments);
}

class Recovery : public ::testing::Test {
protected:
    void importArt(int slot, TRgba colour)
    {
        WriteBytes(dir / "art.png", RgbaPng(SoftArtwork(32, colour)));
        commands.ImportArtworkFiles(slot, {(dir / "art.png").string()});
    }

    TempDir dir;
    ScriptedDialogs dialogs;
    TImageList list {kIconSize, kIconSize};
    TSkinCommands commands {list, dialogs};
};

TEST_F(Recovery, KeepsTheUnsavedSkinUntilItIsSavedOrTheWindowClosesCleanly)
{
    TRecovery recovery(commands, dialogs, Q(dir / "recovery"));
    importArt(0, {200, 10, 10, 255});
    importArt(1, {10, 10, 200, 255});
    // Kept after a short delay, by itself.
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFile::exists(recovery.FileName()); }, 10000));
    recovery.KeepNow();
    const TRecoveredSkin kept = DecodeRecovery(ReadBytes(PathFromUtf8(recovery.FileName().toStdString())));
    EXPECT_EQ(kept.icons, list.Contents());
    EXPECT_EQ(kept.sources, commands.Skin().Sources());
    EXPECT_EQ(kept.settings, commands.Artwork().Settings);

    // Saved as a source file of its own, nothing is left to recover.
    dialogs.choose((dir / "mine.png").string());
    ASSERT_TRUE(commands.SaveSourceAs());
    recovery.KeepNow();
    EXPECT_FALSE(QFile::exists(recovery.FileName()));
    importArt(2, {10, 200, 10, 255});
    recovery.KeepNow();
    EXPECT_TRUE(QFile::exists(recovery.FileName()));
    recovery.Finish();
    EXPECT_FALSE(QFile::exists(recovery.FileName())) << "a clean exit leaves nothing";
}

// A saved BMP skin holds only the light icons: dark artwork of hard pixels is kept until a
// skin source holds it.
TEST_F(Recovery, KeepsDarkArtworkThatOnlyTheWindowHolds)
{
    TRecovery recovery(commands, dialogs, Q(dir / "recovery"));
    commands.Run([&] {
        list.AddMasked(Filled(RGB(0, 0, 200), 32, 32), clFuchsia);
        commands.Document().Saved((dir / "skin.bmp").string());
    });
    recovery.KeepNow();
    ASSERT_FALSE(QFile::exists(recovery.FileName())) << "the BMP holds it all";
    commands.SetToolbar(TToolbar::Dark);
    commands.PutDarkIcon(0, Filled(RGB(200, 200, 0), 32, 32));
    commands.Run([&] { commands.Document().Saved((dir / "skin.bmp").string()); });
    ASSERT_FALSE(commands.Document().Modified());
    recovery.KeepNow();
    EXPECT_TRUE(QFile::exists(recovery.FileName()));
    dialogs.choose((dir / "mine.png").string());
    ASSERT_TRUE(commands.SaveSourceAs());
    recovery.KeepNow();
    EXPECT_FALSE(QFile::exists(recovery.FileName()));
    recovery.Finish();
}

std::size_t WriteNothing(const void*, std::size_t, std::size_t, std::FILE*)
{
    return 0;
}

// A recovery folder that cannot be written keeps nothing: the window says so in one note, with the
// folder and the reason, and tries again with each change. The note closes once a keep works or
// nothing unsaved is left, and comes again with the next failure.
TEST_F(Recovery, AFolderThatCannotBeWrittenIsSaidOnceAndTriedAgain)
{
    WriteBytes(dir / "blocked", {1});  // a file where the folder's parent should be
    const std::filesystem::path folder = dir / "blocked" / "recovery";
    TRecovery recovery(commands, dialogs, Q(folder));
    const std::filesystem::path file = PathFromUtf8(recovery.FileName().toStdString());
    const std::string prefix = "Unsaved changes cannot be kept for recovery after a crash in " +
        QDir::toNativeSeparators(Q(folder)).toStdString() + ": ";
    const std::string suffix = " Save the skin to keep them.";
    const std::string cannotBeMade = prefix + "Cannot create file \"" +
        QDir::toNativeSeparators(recovery.FileName()).toStdString() + "\". " + ShownReason(kFileInTheFoldersWay) +
        suffix;
    const std::string full = prefix + "Stream write error." + suffix;
    int change = 0;
    const auto changed = [&] { importArt(change % kSlotCount, {std::uint8_t(40 * (change % 6)), 10, 10, 255}); };
    const auto saved = [&] {
        dialogs.choose((dir / ("saved" + std::to_string(change) + ".png")).string());
        ASSERT_TRUE(commands.SaveSourceAs());
    };
    struct Step {
        const char* name;
        std::function<void()> act;
        bool kept;
        std::string note;  // the note beside the window after it, if any
        int shown;  // how many times a note was shown so far
    };
    const Step steps[] = {
        {"the folder cannot be made", changed, false, cannotBeMade, 1},
        {"nor the next time, which shows nothing more", changed, false, cannotBeMade, 1},
        {"the folder can be made",
         [&] {
             std::filesystem::remove(dir / "blocked");
             changed();
         },
         true, "", 1},
        {"the disk is full",
         [&] {
             SetFileWriteFunction(WriteNothing);
             changed();
         },
         false, full, 2},
        {"still full", changed, false, full, 2},
        {"saved elsewhere, nothing is left to keep",
         [&] {
             SetFileWriteFunction(nullptr);
             saved();
             SetFileWriteFunction(WriteNothing);
         },
         false, "", 2},
        {"changed again, the disk still full", changed, false, full, 3},
    };
    std::vector<TRgbaPicture> lastKept;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        ++change;
        step.act();
        recovery.KeepNow();
        QCoreApplication::processEvents();  // the writer's report
        EXPECT_TRUE(dialogs.noted.empty()) << "the note is a lasting one";
        EXPECT_EQ(dialogs.lastingNotesShown, step.shown);
        if (step.note.empty()) {
            EXPECT_TRUE(dialogs.lastingNotes.empty());
        } else {
            ASSERT_EQ(dialogs.lastingNotes.size(), 1u);
            EXPECT_EQ(dialogs.lastingNotes.begin()->second.text, step.note);
            EXPECT_EQ(dialogs.lastingNotes.begin()->second.title, kApplicationTitle);
        }
        if (step.kept)
            lastKept = commands.Skin().Sources();
        if (!commands.Document().UnsavedChanges())
            lastKept.clear();  // and its file removed
        if (lastKept.empty()) {
            EXPECT_FALSE(std::filesystem::exists(file));
        } else {
            EXPECT_EQ(DecodeRecovery(ReadBytes(file)).sources, lastKept) << "the last skin kept";
            EXPECT_TRUE(std::filesystem::exists(file.string() + ".lock")) << "locked as it is kept";
        }
    }
    SetFileWriteFunction(nullptr);
    recovery.Finish();
}

int folderRefusal = 0;

bool RefuseFolder(const std::filesystem::path&, TSystemError& error)
{
    error.code = folderRefusal;
    return false;
}

// A recovery folder that cannot be made is said with the system's reason for it, not with the
// "No such file or directory" of the file that would have gone in it.
TEST_F(Recovery, AFolderThatCannotBeMadeIsSaidWithItsOwnReason)
{
    SetFolderCreateFunction(RefuseFolder);
    int change = 0;
    for (const int reason : {int(kReadOnlyDisk), int(kDenied)}) {
        SCOPED_TRACE(Reason(reason));
        folderRefusal = reason;
        const std::filesystem::path folder = dir / "data" / std::to_string(reason) / "recovery";
        TRecovery recovery(commands, dialogs, Q(folder));
        importArt(change++, {200, 10, 10, 255});
        recovery.KeepNow();
        QCoreApplication::processEvents();  // the writer's report
        EXPECT_FALSE(std::filesystem::exists(folder));
        ASSERT_EQ(dialogs.lastingNotes.size(), 1u);
        EXPECT_EQ(dialogs.lastingNotes.begin()->second.text,
                  "Unsaved changes cannot be kept for recovery after a crash in " +
                      QDir::toNativeSeparators(Q(folder)).toStdString() + ": Cannot create file \"" +
                      QDir::toNativeSeparators(recovery.FileName()).toStdString() + "\". " + ShownReason(reason) +
                      " Save the skin to keep them.");
        recovery.Finish();
    }
    SetFolderCreateFunction(nullptr);
}

TEST_F(Recovery, AFileLeftByAnEditorThatIsGoneIsOfferedAndRestored)
{
    const QString folder = Q(dir / "recovery");
    {
        // An editor that kept its skin and then ended without a clean exit, as a crash does.
        ScriptedDialogs theirDialogs;
        TImageList theirList(kIconSize, kIconSize);
        TSkinCommands theirs(theirList, theirDialogs);
        TRecovery left(theirs, theirDialogs, folder);
        WriteBytes(dir / "art.png", RgbaPng(SoftArtwork(32, {1, 2, 250, 255})));
        theirs.ImportArtworkFiles(0, {(dir / "art.png").string()});
        left.KeepNow();
    }
    TRecovery recovery(commands, dialogs, folder);
    dialogs.reply("Not Now");
    EXPECT_FALSE(recovery.OfferLeftFiles());
    EXPECT_EQ(list.Count(), 0);
    ASSERT_EQ(dialogs.questions.size(), 1u);
    EXPECT_EQ(dialogs.questions[0].text.rfind("Recover the unsaved skin from ", 0), 0u) << dialogs.questions[0].text;
    EXPECT_EQ(dialogs.questions[0].buttons, (std::vector<std::string> {"Recover", "Discard", "Not Now"}));

    dialogs.reply("Recover");
    EXPECT_TRUE(recovery.OfferLeftFiles()) << "kept for the next start";
    ASSERT_EQ(list.Count(), 1);
    EXPECT_EQ(commands.Skin().Source(0), SoftArtwork(32, {1, 2, 250, 255}));
    EXPECT_TRUE(commands.Document().UnsavedChanges()) << "marked as not saved";
    EXPECT_EQ(RecoveryFiles(dir / "recovery"), QStringList {QFileInfo(recovery.FileName()).absoluteFilePath()})
        << "only this editor's own";
}

// The real editor, ended by a signal it does not catch: a logout's SIGTERM, or a kill.
class EndedEditor : public Recovery, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override
    {
        if (QSysInfo::productType() == "windows")
            GTEST_SKIP() << "a child editor under Wine is too slow to wait for here";
    }
    void end(QProcess& editor)
    {
        GetParam() ? editor.kill() : editor.terminate();
        ASSERT_TRUE(editor.waitForFinished());
    }
};

INSTANTIATE_TEST_SUITE_P(BySignal, EndedEditor, ::testing::Values(false, true),
                         [](const auto& row) { return std::string(row.param ? "Killed" : "Terminated"); });

// Its skin is there for the next start, but not while it runs.
TEST_P(EndedEditor, ItsSkinIsOfferedOnceItIsGone)
{
    const auto theme = dir / "icons" / "one";
    std::filesystem::create_directories(theme / "32x32" / "actions");
    std::ofstream(theme / "index.theme")
        << "[Icon Theme]\nName=One\nDirectories=32x32/actions\n\n[32x32/actions]\nSize=32\nType=Fixed\n";
    WriteBytes(theme / "32x32" / "actions" / "document-new.png", RgbaPng(SoftArtwork(32, {200, 40, 40, 255})));

    QProcess editor;
    StartEditor(editor, dir, dir / "data", {"--from-theme", "one"});
    ASSERT_TRUE(editor.waitForStarted());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !RecoveryFiles(dir / "data").isEmpty(); }, 30000));
    const QString left = RecoveryFiles(dir / "data").front();

    TRecovery recovery(commands, dialogs, QFileInfo(left).absolutePath());
    EXPECT_FALSE(recovery.OfferLeftFiles());
    EXPECT_TRUE(dialogs.questions.empty()) << "never another running editor's";

    end(editor);
    dialogs.reply("Recover");
    ASSERT_TRUE(recovery.OfferLeftFiles());
    ASSERT_EQ(list.Count(), kSlotCount);
    EXPECT_EQ(commands.Skin().Source(0), SoftArtwork(32, {200, 40, 40, 255}));
    EXPECT_FALSE(QFile::exists(left));
    EXPECT_FALSE(QFile::exists(left + ".lock"));
}

// Ended with nothing unsaved, it leaves its lock alone: the next start removes it, never while
// that editor runs.
TEST_P(EndedEditor, ItsLockIsRemovedAtTheNextStart)
{
    QProcess editor;
    StartEditor(editor, dir, dir / "data", {});
    ASSERT_TRUE(editor.waitForStarted());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !FilesBelow(dir / "data", "*.recovery.lock").isEmpty(); }, 30000));
    const QString theirs = FilesBelow(dir / "data", "*.recovery.lock").front();

    TRecovery recovery(commands, dialogs, QFileInfo(theirs).absolutePath());
    EXPECT_FALSE(recovery.OfferLeftFiles());
    EXPECT_TRUE(QFile::exists(theirs)) << "never a running editor's";

    end(editor);
    ASSERT_TRUE(QFile::exists(theirs));
    EXPECT_FALSE(recovery.OfferLeftFiles());
    EXPECT_TRUE(dialogs.questions.empty());
    EXPECT_FALSE(QFile::exists(theirs));
    EXPECT_EQ(FilesBelow(dir / "data", "*.recovery.lock").size(), 1) << "this editor's own stays";
}

}  // namespace
