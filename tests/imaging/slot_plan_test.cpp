#include "slot_plan.h"

#include <gtest/gtest.h>

namespace {

TEST(SlotPlan, SlotNumbersInNames)
{
    struct Case {
        const char* name;
        std::optional<int> slot;
    };
    const Case cases[] = {
        {"05-E-Mail.png", 5}, {"00-New.bmp", 0}, {"17-Exit.svg", 17}, {"10-Virus-Scan.png", 10}, {"07.png", 7},
        {"18-extra.png", std::nullopt}, {"5-E-Mail.png", std::nullopt}, {"123.png", std::nullopt},
        {"icon.png", std::nullopt}, {"", std::nullopt}, {"0", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SlotNumberInName(c.name), c.slot) << c.name;
}

// The slot each file (by its index) goes to, in the order placed.
std::vector<std::pair<std::size_t, int>> Plan(const std::vector<std::string>& names, int start, int count)
{
    std::vector<std::pair<std::size_t, int>> out;
    for (const TSlotPlacement& placement : PlanSlots(names, start, count))
        out.emplace_back(placement.file, placement.slot);
    return out;
}

TEST(SlotPlan, PlacesFilesWithoutEverLeavingAGap)
{
    using P = std::vector<std::pair<std::size_t, int>>;
    // Unnamed files in name order from the start slot.
    EXPECT_EQ(Plan({"c.png", "a.png", "b.png"}, 0, 0), (P{{1, 0}, {2, 1}, {0, 2}}));
    // From a filled slot: replaces it and those after it.
    EXPECT_EQ(Plan({"a.png", "b.png"}, 3, 10), (P{{0, 3}, {1, 4}}));
    // A start past the end is the first empty slot.
    EXPECT_EQ(Plan({"a.png"}, 9, 2), (P{{0, 2}}));
    // Stops at the toolbar's last slot.
    std::vector<std::string> many;
    for (int i = 0; i < 5; ++i)
        many.push_back("icon" + std::to_string(i) + ".png");
    EXPECT_EQ(Plan(many, 15, 18), (P{{0, 15}, {1, 16}, {2, 17}}));
}

TEST(SlotPlan, NamedSlotsAroundOthers)
{
    using P = std::vector<std::pair<std::size_t, int>>;
    // Named files go to their slots; the others fill around them.
    EXPECT_EQ(Plan({"x.png", "02-Favorites.png", "00-New.png"}, 0, 18), (P{{2, 0}, {0, 1}, {1, 2}}));
    // A whole split folder into an empty skin fills every slot.
    std::vector<std::string> split;
    for (int slot = 17; slot >= 0; --slot)
        split.push_back((slot < 10 ? "0" : "") + std::to_string(slot) + "-icon.png");
    const P all = Plan(split, 0, 0);
    ASSERT_EQ(all.size(), 18u);
    for (int slot = 0; slot < 18; ++slot)
        EXPECT_EQ(all[std::size_t(slot)], (std::pair<std::size_t, int>{std::size_t(17 - slot), slot}));
    // A named slot past the end of a short list moves down to the first empty one.
    EXPECT_EQ(Plan({"05-E-Mail.png", "07-Extract.png"}, 0, 2), (P{{0, 2}, {1, 3}}));
    // The same slot named twice: the second is placed as an unnamed file.
    EXPECT_EQ(Plan({"01-a.png", "01-b.png"}, 0, 18), (P{{1, 0}, {0, 1}}));
}

}  // namespace
