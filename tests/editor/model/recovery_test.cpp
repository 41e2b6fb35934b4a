#include "model/recovery.h"

#include "platform/native_file.h"
#include "skin_strip.h"

#include "files.h"
#include "pictures.h"
#include "png_builder.h"
#include "scripted_dialogs.h"
#include "temp_dir.h"

#include <QDirIterator>
#include <QProcess>
#include <QSysInfo>
#include <QTest>

#include <gtest/gtest.h>

#include <fstream>

namespace {

QString Q(const std::filesystem::path& path)
{
    return QString::fromStdString(path.string());
}

// The recovery files below `folder`, wherever the platform puts them.
QStringList RecoveryFiles(const std::filesystem::path& folder)
{
    QStringList files;
    QDirIterator found(Q(folder), {"*.recovery"}, QDir::Files, QDirIterator::Subdirectories);
    while (found.hasNext())
        files << found.next();
    return files;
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

// The real editor, killed: its skin is there for the next start, but not while it runs.
TEST_F(Recovery, AKilledEditorsSkinIsOfferedOnceItIsGone)
{
    if (QSysInfo::productType() == "windows")
        GTEST_SKIP() << "a child editor under Wine is too slow to wait for here";
    const auto theme = dir / "icons" / "one";
    std::filesystem::create_directories(theme / "32x32" / "actions");
    std::ofstream(theme / "index.theme")
        << "[Icon Theme]\nName=One\nDirectories=32x32/actions\n\n[32x32/actions]\nSize=32\nType=Fixed\n";
    WriteBytes(theme / "32x32" / "actions" / "document-new.png", RgbaPng(SoftArtwork(32, {200, 40, 40, 255})));

    QProcess editor;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    environment.insert("XDG_DATA_DIRS", Q(dir.path()));
    environment.insert("HOME", Q(dir.path()));
    environment.insert("XDG_DATA_HOME", Q(dir / "data"));
    editor.setProcessEnvironment(environment);
    editor.start(TOVRIN_SKIN_BUILDER, {"--from-theme", "one"});
    ASSERT_TRUE(editor.waitForStarted());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !RecoveryFiles(dir / "data").isEmpty(); }, 30000));
    const QString left = RecoveryFiles(dir / "data").front();

    TRecovery recovery(commands, dialogs, QFileInfo(left).absolutePath());
    EXPECT_FALSE(recovery.OfferLeftFiles());
    EXPECT_TRUE(dialogs.questions.empty()) << "never another running editor's";

    editor.kill();
    ASSERT_TRUE(editor.waitForFinished());
    dialogs.reply("Recover");
    ASSERT_TRUE(recovery.OfferLeftFiles());
    ASSERT_EQ(list.Count(), kSlotCount);
    EXPECT_EQ(commands.Skin().Source(0), SoftArtwork(32, {200, 40, 40, 255}));
    EXPECT_FALSE(QFile::exists(left));
}

}  // namespace
