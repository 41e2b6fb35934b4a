/*
 * Writes a recovered skin to bytes and reads it back, expecting icons, sources, dark sources,
 * settings and file names to return unchanged. The damage tests then edit those bytes as a string,
 * finding records by their text, and expect EImageError for each result.
 */
#include "errors.h"
#include "formats/recovery_file.h"

#include "pictures.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TRecoveredSkin TwoSlots()
{
    TRecoveredSkin skin;
    // 64 x 32 pixels make two icons of 32 x 32, one for each entry in the source lists below.
    TBitmap strip = Filled(RGB(10, 20, 30), 64, 32);
    strip.SetPixel(3, 4, clFuchsia);
    TImageList icons(32, 32);
    icons.AddMasked(strip, clFuchsia);
    skin.icons = icons.Contents();
    skin.sources = {SoftArtwork(32, {200, 0, 0, 255}), SoftArtwork(32, {0, 0, 200, 255})};
    // The first slot has no dark source, so an absent entry has to keep its place in the list.
    skin.darkSources = {std::nullopt, SoftArtwork(32, {250, 250, 200, 255})};
    skin.settings = {RGB(32, 32, 32), 90};
    skin.fileName = "/home/a/skin.bmp";
    // The name holds a two-byte UTF-8 character, so a length counted in characters would be one
    // short.
    skin.sourceFileName = "/home/a/sk\xC3\xAFn.png";
    return skin;
}

TEST(RecoveryFile, KeepsEverySlotTheSettingsAndTheFileNames)
{
    const TRecoveredSkin skin = TwoSlots();
    const TRecoveredSkin again = DecodeRecovery(EncodeRecovery(skin));
    EXPECT_EQ(again.icons, skin.icons) << "the key colour's pixel stays transparent";
    EXPECT_EQ(again.sources, skin.sources);
    EXPECT_EQ(again.darkSources, skin.darkSources);
    EXPECT_EQ(again.settings, skin.settings);
    EXPECT_EQ(again.fileName, skin.fileName);
    EXPECT_EQ(again.sourceFileName, skin.sourceFileName);

    // Empty names must come back as empty and not as an error.
    TRecoveredSkin unnamed = skin;
    unnamed.fileName.clear();
    unnamed.sourceFileName.clear();
    EXPECT_EQ(DecodeRecovery(EncodeRecovery(unnamed)).fileName, "");
}

TEST(RecoveryFile, ADamagedFileIsRefused)
{
    const std::vector<std::uint8_t> good = EncodeRecovery(TwoSlots());
    const std::string text(good.begin(), good.end());
    struct Case {
        const char* name;
        std::string bytes;
    };
    TRecoveredSkin fewerSources = TwoSlots();
    // Both lists lose an entry, so they still agree with each other but not with the two icons.
    fewerSources.sources.pop_back();
    fewerSources.darkSources.pop_back();
    const std::vector<std::uint8_t> disagreeing = EncodeRecovery(fewerSources);
    // 31 is the length of the replacement first line with its line feed. The edited lengths keep
    // their number of characters, so nothing behind them moves.
    const Case cases[] = {
        {"empty", ""},
        {"another format", "Tovrin Skin Builder recovery 2\n" + text.substr(31)},
        {"cut in its header", text.substr(0, 40)},
        {"cut in the icons", text.substr(0, text.find("artwork ") - 10)},
        {"cut before the last line feed", text.substr(0, text.size() - 1)},
        {"a wrong length", std::string(text).replace(text.find("skin ") + 5, 2, "99")},
        {"a length that is no number", std::string(text).replace(text.find("skin ") + 5, 1, "x")},
        {"records out of order", std::string(text).replace(text.find("skin "), 4, "sk1n")},
        {"icons and sources disagree", std::string(disagreeing.begin(), disagreeing.end())},
    };
    for (const Case& c : cases) {
        const std::vector<std::uint8_t> bytes(c.bytes.begin(), c.bytes.end());
        EXPECT_THROW(DecodeRecovery(bytes), EImageError) << c.name;
    }
}

}  // namespace
