/*
 * Runs copy, cut, paste and swap on a skin of two icons and checks the artwork, the image list,
 * the clipboard and the undo stack afterwards. Each test starts from the fixture's state: one red
 * and one blue slot, an empty stack and a cleared clipboard. The clipboard carries the artwork
 * between slots, so a test that pastes first copies, or puts a picture there itself.
 */
#include "model/skin_commands.h"

#include "formats/png_reader.h"
#include "seam/clipboard.h"
#include "seam/qt_conversions.h"
#include "skin_strip.h"

#include "pictures.h"
#include "scripted_dialogs.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include <gtest/gtest.h>

namespace {

// Copy, cut, paste and the slot swap over a slot list of their own, on the application's
// clipboard.
class ClipboardCommands : public ::testing::Test {
protected:
    ClipboardCommands()
    {
        // Count() is one past the last slot, so each edit appends: red becomes slot 0, then blue
        // slot 1.
        for (const TRgba colour : {TRgba {200, 0, 0, 255}, TRgba {0, 0, 200, 255}})
            commands.EditSlot(commands.Skin().Count(), [&](TRgbaPicture& source) { source = SoftArtwork(32, colour); },
                              {});
        // Drops whatever steps the filling left, so that a count of 0 in a test means the command
        // under test pushed nothing.
        stack().clear();
        // The clipboard is the application's and outlives the fixture; a picture left by an
        // earlier test would make ClipboardHasPicture() true from the start.
        QGuiApplication::clipboard()->clear();
    }

    QUndoStack& stack() { return commands.Document().Stack(); }

    ScriptedDialogs dialogs;
    TImageList list {kIconSize, kIconSize};
    // Declared last because it is built from the list and the dialogs, and members are constructed
    // in the order of their declaration.
    TSkinCommands commands {list, dialogs};
};

TEST_F(ClipboardCommands, CopyOffersPngWithTheAlphaAndPasteGivesItBackAsOneStep)
{
    EXPECT_FALSE(ClipboardHasPicture());
    commands.CopySlot(0);
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    ASSERT_TRUE(data && data->hasFormat("image/png"));
    const QByteArray png = data->data("image/png");
    EXPECT_EQ(DecodePng({reinterpret_cast<const std::uint8_t*>(png.constData()), std::size_t(png.size())}),
              commands.Skin().Source(0))
        << "other programs get every alpha";
    EXPECT_TRUE(ClipboardHasPicture());
    EXPECT_EQ(stack().count(), 0) << "a copy changes nothing";

    commands.PasteIntoSlot(1);
    EXPECT_EQ(commands.Skin().Source(1), commands.Skin().Source(0));
    EXPECT_EQ(list.Contents()[1], list.Contents()[0]) << "the icon by the artwork rule";
    EXPECT_EQ(stack().undoText(), "Paste");
    commands.PasteIntoSlot(2);
    EXPECT_EQ(commands.Skin().Count(), 3) << "into the next free slot";
    commands.PasteIntoSlot(4);
    EXPECT_EQ(commands.Skin().Count(), 3) << "never past it";
    // Two undos suffice only if the refused paste into slot 4 pushed no step; with one, slot 1
    // would still hold the red copy here.
    stack().undo();
    stack().undo();
    EXPECT_EQ(commands.Skin().Source(1), SoftArtwork(32, {0, 0, 200, 255}));
}

TEST_F(ClipboardCommands, APictureOfAnotherSizeFromAnotherProgramIsScaledToTheIcon)
{
    QImage image(64, 48, QImage::Format_ARGB32);
    image.fill(QColor(10, 200, 30, 255));
    // As a program that offers no PNG would: Qt's image alone.
    auto* data = new QMimeData;
    data->setImageData(image);
    // The clipboard takes ownership of the data, so nothing here deletes it.
    QGuiApplication::clipboard()->setMimeData(data);
    ASSERT_TRUE(ClipboardHasPicture());
    commands.PasteIntoSlot(0);
    const TRgbaPicture& source = commands.Skin().Source(0);
    ASSERT_EQ(source.Width(), kIconSize);
    // 64 × 48 halves to 32 × 24, which leaves 4 clear rows above and below: (16, 16) is filled,
    // row 0 is not.
    EXPECT_EQ(source.Pixel(16, 16), (TRgba {10, 200, 30, 255}));
    EXPECT_EQ(source.Pixel(16, 0).alpha, 0) << "kept its shape: the square's top is clear";
}

TEST_F(ClipboardCommands, CutCopiesThenClearsTheIconAndKeepsTheSlot)
{
    // A copy, not a reference: the cut changes the slot's artwork, and the checks below need it as
    // it was.
    const TRgbaPicture cut = commands.Skin().Source(1);
    commands.CutSlot(1);
    EXPECT_EQ(PictureOnClipboard(), cut);
    ASSERT_EQ(commands.Skin().Count(), 2);
    EXPECT_EQ(commands.Skin().Source(1), TRgbaPicture(kIconSize, kIconSize));
    EXPECT_TRUE(list.Transparent(1, 16, 16));
    EXPECT_EQ(stack().undoText(), "Cut");
    stack().undo();
    EXPECT_EQ(commands.Skin().Source(1), cut);
}

TEST_F(ClipboardCommands, ASwapTradesNeighboursAsOneStepAndKeepsTheCount)
{
    const TSkin::TSlotStates before = commands.Skin().Slots();
    EXPECT_FALSE(commands.SwapWithNeighbour(0, -1));
    EXPECT_FALSE(commands.SwapWithNeighbour(1, 1)) << "no icon to its right";
    EXPECT_EQ(stack().count(), 0);
    EXPECT_TRUE(commands.SwapWithNeighbour(1, -1));
    EXPECT_EQ(commands.Skin().Slots(), (TSkin::TSlotStates {before[1], before[0]}));
    EXPECT_EQ(stack().undoText(), "Move Icon Left");
    stack().undo();
    EXPECT_EQ(commands.Skin().Slots(), before);
}

}  // namespace
