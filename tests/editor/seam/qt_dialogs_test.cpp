#include "seam/qt_dialogs.h"

#include "temp_dir.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <atomic>

#include <gtest/gtest.h>

namespace {

TEST(QtDialogs, FiltersAreWrittenTheWayQtShowsThem)
{
    struct Case {
        const char* filter;
        QStringList shown;
    };
    const Case cases[] = {
        {"Bitmap Images|*.bmp", {"Bitmap Images (*.bmp)"}},
        {"Tovrin Toolbar Skins|*.bmp", {"Tovrin Toolbar Skins (*.bmp)"}},
        {"Pictures|*.bmp;*.dib|All files|*", {"Pictures (*.bmp *.dib)", "All files (*)"}},
        {"", {}},
        {"A description without a pattern", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(QtNameFilters(c.filter), c.shown) << c.filter;
}

}  // namespace

namespace {

// While work runs off the GUI thread the window's events go on; Cancel or Escape in the progress
// window that shows after a moment ends the wait.
TEST(QtDialogsWait, TheWindowStaysResponsiveAndCancelEndsTheWait)
{
    for (const bool escape : {false, true}) {
        SCOPED_TRACE(escape ? "Escape" : "Cancel");
        TQtDialogs dialogs;
        QWidget window;
        window.show();
        dialogs.SetOwner(&window);
        int ticks = 0;
        QTimer ticker;
        QObject::connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
        ticker.start(20);
        QTimer user;
        QString shown;
        QObject::connect(&user, &QTimer::timeout, [&] {
            auto* progress = window.findChild<QProgressDialog*>();
            if (!progress || !progress->isVisible() || !shown.isEmpty())
                return;
            shown = progress->labelText();
            if (escape)
                QTest::keyClick(progress, Qt::Key_Escape);
            else
                progress->findChild<QPushButton*>()->click();
        });
        user.start(20);
        bool cancelled = false;
        EXPECT_FALSE(dialogs.waitFor(
            "Reading pipe.bmp\u2026", [] { return false; }, [&] { cancelled = true; }));
        EXPECT_TRUE(cancelled);
        EXPECT_EQ(shown, "Reading pipe.bmp\u2026");
        EXPECT_GT(ticks, 5) << "the event loop ran meanwhile";
    }
}

// A note returns at once and leaves the window free to use.
TEST(QtDialogs, ANoteIsNotModal)
{
    TQtDialogs dialogs;
    QWidget window;
    window.show();
    dialogs.SetOwner(&window);
    dialogs.note("short.bmp is cut short: 1 of 32 rows missing. It is shown black.", "Title");
    auto* box = window.findChild<QMessageBox*>();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isVisible());
    EXPECT_FALSE(box->isModal());
    EXPECT_EQ(box->text(), "short.bmp is cut short: 1 of 32 rows missing. It is shown black.");
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    box->close();
}

// A lasting note is one box under its topic, whose text the next one replaces, until it is
// closed by its topic; closing the skin's notes leaves it.
TEST(QtDialogs, ALastingNoteIsOneBoxUntilItsTopicClosesIt)
{
    TQtDialogs dialogs;
    QWidget window;
    window.show();
    dialogs.SetOwner(&window);
    dialogs.showLastingNote("topic", "first", "Title");
    dialogs.showLastingNote("topic", "second", "Title");
    dialogs.closeNotes();
    QCoreApplication::processEvents();
    const auto boxes = [&] {
        QList<QMessageBox*> visible;
        for (QMessageBox* box : window.findChildren<QMessageBox*>())
            if (box->isVisible())
                visible << box;
        return visible;
    };
    ASSERT_EQ(boxes().size(), 1);
    EXPECT_EQ(boxes().front()->text(), "second");
    EXPECT_FALSE(boxes().front()->isModal());
    dialogs.closeLastingNote("topic");
    EXPECT_TRUE(boxes().isEmpty());
    dialogs.showLastingNote("topic", "third", "Title");
    ASSERT_EQ(boxes().size(), 1);
    EXPECT_EQ(boxes().front()->text(), "third");
    dialogs.closeLastingNote("topic");
}

// The error box keeps the error's text as its message and names the file beneath it.
TEST(QtDialogs, TheErrorBoxShowsTheInformativeTextBeneath)
{
    TQtDialogs dialogs;
    QWidget window;
    dialogs.SetOwner(&window);
    QString text, informative;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        text = box->text();
        informative = box->informativeText();
        box->accept();
    });
    dialogs.messageBox("Bitmap image is not valid.", "Title", "File: /skins/a.bmp");
    EXPECT_EQ(text, "Bitmap image is not valid.");
    EXPECT_EQ(informative, "File: /skins/a.bmp");
}

// Return presses the default button the command names.
TEST(QtDialogs, ReturnPressesTheDefaultAnswer)
{
    for (const std::size_t defaultButton : {std::size_t(0), std::size_t(1)}) {
        TQtDialogs dialogs;
        QWidget window;
        dialogs.SetOwner(&window);
        QTimer::singleShot(0, [&] {
            QWidget* box = QApplication::activeModalWidget();
            ASSERT_NE(box, nullptr);
            QTest::keyClick(box, Qt::Key_Return);
        });
        EXPECT_EQ(dialogs.ask("Scale it?", "Title", {"Yes", "No"}, defaultButton), int(defaultButton));
    }
}

// Every file dialog opens in the folder of the last file chosen in any of them; a name a command
// puts in one is shown where it is.
TEST(QtDialogs, FileDialogsOpenInTheFolderOfTheLastFileChosen)
{
    TempDir dir;
    std::filesystem::create_directories(dir / "skins");
    std::filesystem::create_directories(dir / "art");
    // As Qt names folders, with "/" on Windows too.
    const QString skins = QDir::fromNativeSeparators(QString::fromStdString((dir / "skins").string()));
    const QString art = QDir::fromNativeSeparators(QString::fromStdString((dir / "art").string()));
    TQtDialogs dialogs;
    QWidget window;
    dialogs.SetOwner(&window);
    TFileDialog load {TFileDialog::TKind::Open};
    TFileDialog artwork {TFileDialog::TKind::Open};
    QString opened;
    auto answer = [&](const QString& choose) {
        QTimer::singleShot(0, [&opened, choose] {
            auto* box = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            opened = box->directory().absolutePath();
            if (choose.isEmpty()) {
                box->reject();
                return;
            }
            box->selectFile(choose);
            // Through QDialog, whose accept is public: the file dialog's own takes the selection.
            static_cast<QDialog*>(box)->accept();
        });
    };
    answer(skins + "/skin.bmp");
    ASSERT_TRUE(dialogs.execute(load));
    answer(art + "/a.png");
    ASSERT_TRUE(dialogs.execute(artwork));
    EXPECT_EQ(opened, skins) << "a dialog used for the first time opens where the last file was chosen";
    answer({});
    dialogs.execute(load);
    EXPECT_EQ(opened, art) << "and so does one used before";
    load.FileName = (dir / "skins" / "own.bmp").string();
    answer({});
    dialogs.execute(load);
    EXPECT_EQ(opened, skins) << "a name the command puts in is shown where it is";
}

// A dialog's name is its own: the file chosen in another never shows in it.
TEST(QtDialogs, ADialogUsedForTheFirstTimeOffersNoName)
{
    TempDir dir;
    const QString skin = QDir::fromNativeSeparators(QString::fromStdString((dir / "skin.bmp").string()));
    QFile(skin).open(QIODevice::WriteOnly);
    TQtDialogs dialogs;
    QWidget window;
    dialogs.SetOwner(&window);
    TFileDialog load {TFileDialog::TKind::Open};
    TFileDialog exportIcon {TFileDialog::TKind::Save};
    QString offered = "none seen";
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        box->selectFile(skin);
        static_cast<QDialog*>(box)->accept();
    });
    ASSERT_TRUE(dialogs.execute(load));
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        auto* name = box->findChild<QLineEdit*>("fileNameEdit");
        auto* list = box->findChild<QListView*>("listView");
        ASSERT_NE(name, nullptr);
        ASSERT_NE(list, nullptr);
        // As the user sees it: the folder listed, the dialog active.
        box->activateWindow();
        list->setFocus();
        ASSERT_TRUE(QTest::qWaitFor([&] { return list->model()->rowCount(list->rootIndex()) > 0; }, 5000));
        offered = name->text();
        box->reject();
    });
    dialogs.execute(exportIcon);
    EXPECT_EQ(offered, QString());
}

TEST(QtDialogsWait, WorkThatEndsSoonShowsNoProgress)
{
    TQtDialogs dialogs;
    QWidget window;
    dialogs.SetOwner(&window);
    std::atomic<bool> done {false};
    QTimer::singleShot(50, [&] { done = true; });
    EXPECT_TRUE(dialogs.waitFor(
        "Reading skin.bmp\u2026", [&] { return done.load(); }, [] { ADD_FAILURE(); }));
    EXPECT_EQ(window.findChild<QProgressDialog*>(), nullptr);
}

}  // namespace
