/*
 * Sends hand-made drag events to the form and checks what it does with the files. The spot, the
 * mode and the kind of file decide between importing into a slot, opening a skin and refusing with
 * a tooltip. An accepted drop is carried out later through a posted call, which the drop() helper
 * runs before it returns, so tests can look at the list straight away. The last test sends the
 * events itself to observe the moment in between.
 */
#include "app_info.h"
#include "FormMain.h"

#include "files.h"
#include "pictures.h"
#include "png_builder.h"
#include "scripted_dialogs.h"
#include "system_reasons.h"
#include "temp_dir.h"

#include <QApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QTest>
#include <QToolTip>
#include <QUrl>

#include <gtest/gtest.h>

namespace {

class Drops : public ::testing::Test {
protected:
    enum class Spot { New, Properties, Toolbar, GroupBox };

    // Gives the spot in the form's coordinates, since the events are sent to the form itself and
    // not to the child under the pointer.
    QPoint at(Spot spot)
    {
        switch (spot) {
        case Spot::New:
            return form.tbNew->mapTo(&form, form.tbNew->rect().center());
        case Spot::Properties:
            return form.tbProperties->mapTo(&form, form.tbProperties->rect().center());
        case Spot::Toolbar:  // right of the slot buttons
            return form.ToolBar->mapTo(&form, QPoint(form.ToolBar->width() - 20, 40));
        case Spot::GroupBox:  // between the mode buttons and Clear
            return form.GroupBox->mapTo(&form, QPoint(150, 30));
        }
        return {};
    }

    // Drags the files over the spot and drops them there when the window takes them; returns
    // whether it did.
    bool drop(Spot spot, const QList<QUrl>& urls)
    {
        QMimeData mime;
        mime.setUrls(urls);
        const QPointF position = at(spot);
        QDragEnterEvent enter(position.toPoint(), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&form, &enter);
        // Qt sends no drop to a window that refused the drag, so the helper stops at the first
        // refusal as well.
        if (!enter.isAccepted())
            return false;
        QDragMoveEvent move(position.toPoint(), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&form, &move);
        if (!move.isAccepted())
            return false;
        QDropEvent dropped(position, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&form, &dropped);
        // The road is taken once the drop is over.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
        return dropped.isAccepted();
    }
    // The file need not exist: art.svg and notes.txt, which SetUp doesn't write, are judged by
    // their names, and missing.bmp is accepted and fails on reading.
    bool drop(Spot spot, const std::string& name)
    {
        return drop(spot, {QUrl::fromLocalFile(QString::fromStdString((dir / name).string()))});
    }

    void SetUp() override
    {
        Filled(clBlue, 32, 32).SaveToFile(dir / "icon.bmp");
        // 96 pixels wide, which makes three icons when loaded as a skin.
        Filled(clWhite, 96, 32).SaveToFile(dir / "skin.bmp");
        Filled(clWhite, 48, 48).SaveToFile(dir / "big.bmp");
        Filled(clWhite, 32, 32).SaveToFile(dir / "icon.png");
        // Four bytes per pixel in the order red, green, blue, alpha: opaque green, a colour none
        // of the BMP files has.
        std::vector<std::uint8_t> lime;
        for (int pixel = 0; pixel < 32 * 32; ++pixel)
            lime.insert(lime.end(), {0, 255, 0, 255});
        WriteBytes(dir / "art.png", RgbaPng(32, 32, lime));
    }

    TempDir dir;
    ScriptedDialogs dialogs;
    TMainForm form {dialogs};
};

// Every case starts from two white icons. A count of 3 means the skin replaced them, 1 that the
// PNG did, and 2 that one icon was replaced or nothing happened, which the colour of slot 0 then
// tells apart.
TEST_F(Drops, WhereADropGoesDependsOnTheSpotAndTheMode)
{
    struct Case {
        const char* name;
        bool saveMode;
        Spot spot;
        const char* file;
        bool taken;
        int count;
        TColor slot0;
        const char* why;
    };
    const char* const inOrder =
        "Slots fill in order: drop it on the first empty slot, or on a filled one to replace it.";
    const char* const saveMode = "In Save mode a slot exports its icon; switch to Add mode to drop one on it.";
    // Properties is slot 3, one past the first empty slot when two are filled, so Add mode keeps
    // it disabled and a drop there is refused.
    const Case cases[] = {
        {"an icon on New, enabled in Add mode, replaces its icon", false, Spot::New, "icon.bmp", true, 2, clBlue,
         nullptr},
        {"an icon on Properties, disabled in Add mode, is refused", false, Spot::Properties, "icon.bmp", false, 2,
         clWhite, inOrder},
        {"a skin beside the slot buttons loads it", false, Spot::Toolbar, "skin.bmp", true, 3, clWhite, nullptr},
        {"a skin on the group box loads it", false, Spot::GroupBox, "skin.bmp", true, 3, clWhite, nullptr},
        {"an icon on New in Save mode is refused", true, Spot::New, "icon.bmp", false, 2, clWhite, saveMode},
        {"a skin on the window in Save mode loads it", true, Spot::Toolbar, "skin.bmp", true, 3, clWhite, nullptr},
        {"artwork beside the slot buttons is refused: only a BMP is a skin, a PNG a skin source", false, Spot::Toolbar,
         "art.svg", false, 2, clWhite,
         "Artwork goes onto a slot; only a BMP skin or a PNG skin source opens when dropped here."},
        {"a PNG beside the slot buttons opens as a skin source", false, Spot::Toolbar, "art.png", true, 1,
         RGB(0, 255, 0), nullptr},
        {"artwork on New, enabled in Add mode, is imported", false, Spot::New, "art.png", true, 2, RGB(0, 255, 0),
         nullptr},
        {"artwork on Properties, disabled in Add mode, is refused", false, Spot::Properties, "art.png", false, 2,
         clWhite, inOrder},
        {"artwork on New in Save mode is refused", true, Spot::New, "art.png", false, 2, clWhite, saveMode},
        {"a file of a kind no reader takes is refused", false, Spot::New, "notes.txt", false, 2, clWhite,
         "Only pictures can be dropped: a BMP skin, or an icon or artwork on a slot."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Back to Add mode first, as the case before may have ended in Save mode.
        form.sbAdd->click();
        form.ImageList.Clear();
        form.ImageList.AddMasked(Filled(clWhite, 64, 32), clFuchsia);
        form.UpdateControls();  // two icons: slots 0 to 2 enabled in Add mode, 0 and 1 in Save mode
        if (c.saveMode)
            form.sbSave->click();
        // Clears the reason given by an earlier case, so that it can't pass for this one's.
        QToolTip::hideText();
        EXPECT_EQ(drop(c.spot, c.file), c.taken);
        // A refused drop says why where the pointer is.
        if (c.why) {
            EXPECT_EQ(QToolTip::text().toStdString(), c.why);
        }
        EXPECT_EQ(form.ImageList.Count(), c.count);
        EXPECT_EQ(form.ImageList.Pixel(0, 5, 5), c.slot0);
        // The records aren't emptied between cases, so this covers the earlier drops too.
        EXPECT_TRUE(dialogs.messages.empty());
        EXPECT_TRUE(dialogs.asked.empty()) << "a drop asks for no file";
    }
}

// The drop is accepted although the picture is 48 x 48: the size is checked when the file is
// imported, and the user hears of it in the same message a click gives.
TEST_F(Drops, ADroppedIconGetsTheSizeCheckOfAClick)
{
    // The reply has to be ready before the drop, because the question comes up while drop() runs.
    dialogs.reply("No");  // to the offer to scale it
    EXPECT_TRUE(drop(Spot::New, "big.bmp"));
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].text, "Image size must be 32 x 32");
    EXPECT_EQ(dialogs.messages[0].title, "Error");
    EXPECT_EQ(form.ImageList.Count(), 0);
}

// The file is accepted by its name and fails on reading. Unlike a strip that is too narrow, this
// failure leaves the icons already in the list alone.
TEST_F(Drops, AnUnreadableDroppedSkinGoesToTheErrorBox)
{
    form.ImageList.AddMasked(Filled(clWhite, 32, 32), clFuchsia);
    EXPECT_TRUE(drop(Spot::Toolbar, "missing.bmp"));
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].text,
              "Cannot open file \"" + (dir / "missing.bmp").string() + "\". " + ShownReason(kNoSuchFile));
    EXPECT_EQ(dialogs.messages[0].title, kApplicationTitle);
    EXPECT_EQ(form.ImageList.Count(), 1);
}

// More than one picture leads to an import plan. The files are sorted by name, whatever their
// order in the drop, and fill consecutive slots from the starting one.
TEST_F(Drops, SeveralPicturesGoThroughTheImportPlan)
{
    const auto url = [&](const std::string& name) {
        return QUrl::fromLocalFile(QString::fromStdString((dir / name).string()));
    };
    // On a slot a click would import into: from that slot on.
    EXPECT_TRUE(drop(Spot::New, {url("icon.bmp"), url("art.png")}));
    ASSERT_EQ(dialogs.plans.size(), 1u);
    EXPECT_EQ(dialogs.plans[0].files.size(), 2u);
    ASSERT_EQ(form.ImageList.Count(), 2);
    EXPECT_EQ(form.ImageList.Pixel(1, 5, 5), clBlue) << "in name order: art.png, then icon.bmp";
    // Off the slots: from the first empty slot on.
    EXPECT_TRUE(drop(Spot::GroupBox, {url("icon.bmp"), url("art.png")}));
    // Slots 0 and 1 were filled by the first drop, so these two go into 2 and 3.
    EXPECT_EQ(form.ImageList.Count(), 4);
    EXPECT_EQ(dialogs.plans.size(), 2u);

    struct Case {
        const char* name;
        bool saveMode;
        QList<QUrl> urls;
        const char* why;
    };
    // One unsuitable file refuses the whole drop; the picture beside it isn't imported on its own.
    const Case refused[] = {
        {"on a slot in Save mode",
         true,
         {url("icon.bmp"), url("art.png")},
         "In Save mode a slot exports its icon; switch to Add mode to drop one on it."},
        {"a file that is no picture among them",
         false,
         {url("icon.bmp"), url("notes.txt")},
         "Only pictures can be dropped: a BMP skin, or an icon or artwork on a slot."},
        {"a file from the web",
         false,
         {QUrl("https://www.tovrin.com/icon.bmp")},
         "Only files on this computer can be dropped here."},
        {"no file", false, {}, "Only files on this computer can be dropped here."},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.name);
        if (c.saveMode)
            form.sbSave->click();
        else
            form.sbAdd->click();
        QToolTip::hideText();
        EXPECT_FALSE(drop(Spot::New, c.urls));
        EXPECT_EQ(QToolTip::text().toStdString(), c.why) << "not silently";
    }
    // Neither the list nor the number of plans has moved, so the refusals came before a plan was
    // made.
    EXPECT_EQ(form.ImageList.Count(), 4);
    EXPECT_EQ(dialogs.plans.size(), 2u);
}

// Dropping an icon also sets the name that the Load dialog offers next, so the two share one
// remembered file.
TEST_F(Drops, ADropIsRememberedAsTheFileChosenLast)
{
    ASSERT_TRUE(drop(Spot::New, "icon.bmp"));
    dialogs.choose(std::nullopt);
    form.bnLoad->click();
    EXPECT_EQ(dialogs.asked.back().fileNameShown, (dir / "icon.bmp").string());
}

TEST(SlotButtons, TooltipsNameSlotAndCaption)
{
    ScriptedDialogs dialogs;
    TMainForm form(dialogs);
    EXPECT_EQ(form.tbNew->toolTip(), "Slot 0: New");
    EXPECT_EQ(form.tbMail->toolTip(), "Slot 5: E-Mail");
    EXPECT_EQ(form.tbScan->toolTip(), "Slot 10: Virus Scan");
}

TEST(SlotButtons, TheWindowHasTheProgramsIcon)
{
    ScriptedDialogs dialogs;
    TMainForm form(dialogs);
    ASSERT_FALSE(form.windowIcon().isNull());
    // A QIcon made from a file that can't be read is still not null, so a picture is requested to
    // prove that there is one.
    EXPECT_FALSE(form.windowIcon().pixmap(32, 32).isNull());
}

// A drop's road may show a dialog, whose event loop must not run inside the drop's handling: the
// road is taken after it.
TEST_F(Drops, ARoadIsTakenOnceTheDropIsOver)
{
    // The events are sent one by one because drop() would run the posted call and hide the state
    // this test is about.
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(QString::fromStdString((dir / "skin.bmp").string()))});
    const QPointF position = at(Spot::GroupBox);
    QDragEnterEvent enter(position.toPoint(), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&form, &enter);
    QDragMoveEvent move(position.toPoint(), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&form, &move);
    QDropEvent dropped(position, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&form, &dropped);
    ASSERT_TRUE(dropped.isAccepted());
    EXPECT_EQ(form.ImageList.Count(), 0) << "not yet, inside the drop";
    // Waiting runs the event loop, which carries out the posted load: 96 pixels give three icons.
    ASSERT_TRUE(QTest::qWaitFor([&] { return form.ImageList.Count() == 3; }));
}

}  // namespace
