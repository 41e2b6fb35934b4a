/*
 * Pins down how icon file names are matched to slots 0 to 17, with tables of inputs and expected
 * results. The first two tests check the readings of a single name, by leading number and by
 * words. The last one plans whole lists of files, then feeds the resulting plan to the search for
 * empty slots, so a wrong plan can fail both checks.
 */
#include "slot_plan.h"

#include <gtest/gtest.h>

namespace {

// Only two digits from 00 to 17 that begin a name with more after them count: 07.png gives 7,
// while 5-, 123 and 18- give nothing.
TEST(SlotPlan, SlotNumbersInNames)
{
    struct Case {
        const char* name;
        std::optional<int> slot;
    };
    const Case cases[] = {
        {"05-E-Mail.png", 5},
        {"00-New.bmp", 0},
        {"17-Exit.svg", 17},
        {"10-Virus-Scan.png", 10},
        {"07.png", 7},
        {"18-extra.png", std::nullopt},
        {"5-E-Mail.png", std::nullopt},
        {"123.png", std::nullopt},
        {"icon.png", std::nullopt},
        {"", std::nullopt},
        {"0", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SlotNumberInName(c.name), c.slot) << c.name;
}

// Case, separators and a trailing size such as -32x32 don't matter. The words must end the name,
// so document-open-22 is slot 1 but open-file is none.
TEST(SlotPlan, SlotsNamedByCaptionOrIconName)
{
    struct Case {
        const char* name;
        std::optional<int> slot;
    };
    const Case cases[] = {
        {"open-22.png", 1},
        {"Properties_24.PNG", 3},
        {"virus-scan.svg", 10},
        {"VirusScan.png", 10},
        {"email-32x32.png", 5},
        {"E-Mail.png", 5},
        {"make_exe.ico", 12},
        {"document-open-22.png", 1},
        {"edit-delete.svg", 8},
        {"document-new.png", 0},
        {"exit", 17},
        {"17-exit-64.png", 17},
        {"bookmark-64.png", std::nullopt},
        {"open-file.png", std::nullopt},
        {"22.png", std::nullopt},
        {"-22.png", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SlotNamedBy(c.name), c.slot) << c.name;
}

TEST(SlotPlan, NamedFilesGoToTheirSlotsAndTheOthersFillAroundThem)
{
    struct Case {
        const char* name;
        std::vector<std::string> files;
        int start;
        // How many slots are already filled, counted from slot 0.
        int count;
        // Parallel to files, in their given order, whatever order the slots were handed out in.
        std::vector<int> slots;
        std::vector<int> empty;
    };
    std::vector<std::string> split;
    std::vector<int> splitSlots;
    // Counts down so that a file's position never equals its slot by luck; the padding matters
    // because a single digit isn't read as a slot number.
    for (int slot = 17; slot >= 0; --slot) {
        split.push_back((slot < 10 ? "0" : "") + std::to_string(slot) + "-icon.png");
        splitSlots.push_back(slot);
    }
    std::vector<std::string> many;
    for (int i = 0; i < 5; ++i)
        many.push_back("icon" + std::to_string(i) + ".png");
    const Case cases[] = {
        {"unnamed files in name order from the start slot", {"c.png", "a.png", "b.png"}, 0, 0, {2, 0, 1}, {}},
        {"from a filled slot: it and those after it", {"a.png", "b.png"}, 3, 10, {3, 4}, {}},
        {"a start past the end is the end", {"a.png"}, 9, 2, {2}, {}},
        {"no slot past the last", many, 15, 18, {15, 16, 17, kNoSlot, kNoSlot}, {}},
        {"names by caption beside one that names none",
         {"open-22.png", "bookmark-64.png", "properties-24.png"},
         0,
         0,
         {1, 0, 3},
         {2}},
        {"a numbered file into an empty skin keeps its slot",
         {"17-exit-64.png"},
         0,
         0,
         {17},
         {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}},
        {"a whole split folder fills every slot", split, 0, 0, splitSlots, {}},
        {"named slots past a short list", {"05-E-Mail.png", "07-Extract.png"}, 0, 2, {5, 7}, {2, 3, 4, 6}},
        {"a slot named twice: the second fills around", {"01-a.png", "01-b.png"}, 0, 18, {1, 0}, {}},
        {"unnamed ones skip the named slots", {"x.png", "02-Favorites.png", "00-New.png"}, 0, 18, {1, 2, 0}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<int> slots = PlanSlots(c.files, c.start, c.count);
        EXPECT_EQ(slots, c.slots);
        EXPECT_EQ(EmptySlots(slots, c.count), c.empty);
    }
}

}  // namespace
