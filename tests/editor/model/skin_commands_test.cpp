#include "model/skin_commands.h"

#include "skin_strip.h"

#include "files.h"
#include "pictures.h"
#include "png_builder.h"
#include "scripted_dialogs.h"
#include "temp_dir.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

using TChange = TSkin::TChange;

// The commands over a slot list of their own, without the window.
class SkinCommands : public ::testing::Test {
protected:
    SkinCommands()
    {
        QObject::connect(&commands, &TSkinCommands::skinChanged,
                         [this](const TChange& change) { changes.push_back(change); });
    }

    std::string art(const std::string& name, TRgba colour)
    {
        WriteBytes(dir / name, RgbaPng(SoftArtwork(32, colour)));
        return (dir / name).string();
    }
    void importInto(int slot, TRgba colour) { commands.ImportArtworkFiles(slot, {art("art.png", colour)}); }
    QUndoStack& stack() { return commands.Document().Stack(); }

    TempDir dir;
    ScriptedDialogs dialogs;
    TImageList list {kIconSize, kIconSize};
    TSkinCommands commands {list, dialogs};
    std::vector<TChange> changes;
};

TEST_F(SkinCommands, AnUndoStepSharesEverySlotItDidNotChange)
{
    std::vector<std::string> files;
    for (int slot = 0; slot < kSlotCount; ++slot)
        files.push_back(art("art" + std::to_string(10 + slot) + ".png", {std::uint8_t(slot * 10), 100, 200, 255}));
    commands.ImportArtworkFiles(0, files);
    ASSERT_EQ(commands.Skin().Count(), kSlotCount);
    const TSkin::TSlotStates before = commands.Skin().Slots();

    importInto(5, {200, 10, 10, 255});
    const TSkin::TSlotStates after = commands.Skin().Slots();
    for (int slot = 0; slot < kSlotCount; ++slot) {
        if (slot != 5) {
            EXPECT_EQ(after[std::size_t(slot)], before[std::size_t(slot)]) << "slot " << slot << " is not copied";
        }
    }
    EXPECT_NE(after[5], before[5]);

    stack().undo();
    EXPECT_EQ(commands.Skin().Slots(), before) << "the very slots come back";
    stack().redo();
    EXPECT_EQ(commands.Skin().Slots(), after);
}

TEST_F(SkinCommands, EveryChangeByAnyRoadIsOneSignalNamingItsSlots)
{
    importInto(0, {1, 2, 3, 255});
    importInto(1, {1, 2, 3, 255});
    EXPECT_EQ(changes, (std::vector<TChange> {{0, 0, 1}, {1, 0, 1}}));
    changes.clear();

    importInto(0, {9, 9, 9, 255});
    stack().undo();
    stack().redo();
    // The list changed by a road of its own, as the form's Clear does.
    list.Clear();
    stack().undo();
    EXPECT_EQ(changes, (std::vector<TChange> {{0, 1, 1}, {0, 1, 1}, {0, 1, 1}, {0, 2, 0}, {0, 0, 2}}));
    EXPECT_EQ(commands.Skin().Source(1), SoftArtwork(32, {1, 2, 3, 255})) << "undo gives the artwork back";
}

}  // namespace
