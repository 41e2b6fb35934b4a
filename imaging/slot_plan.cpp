/*
 * Turns imported file names into slot numbers. SlotNamedBy reads one name, by leading number, then
 * caption, then icon theme name; PlanSlots runs it over every file, gives out the named slots
 * first and lets the rest fill the gaps. EmptySlots takes such a plan and lists the holes it
 * leaves past the end of the list.
 */
#include "slot_plan.h"

#include "skin_strip.h"
#include "slot_icon_names.h"

#include <algorithm>
#include <cctype>
#include <numeric>
#include <set>

namespace {

std::string Lower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// "document-open-22.png" → "document-open"; "Virus_Scan_32x32.PNG" → "virus_scan".
std::string Stem(const std::string& fileName)
{
    std::string stem = Lower(fileName.substr(0, fileName.find_last_of('.')));
    std::size_t end = stem.size();
    while (end > 0 && IsDigit(stem[end - 1]))
        --end;
    // Steps back over the first number of a size such as 32x32. An x with no digits before it is
    // no size, so "linux32" is left whole.
    if (end < stem.size() && end > 0 && stem[end - 1] == 'x') {
        std::size_t width = end - 1;
        while (width > 0 && IsDigit(stem[width - 1]))
            --width;
        if (width < end - 1)
            end = width;
    }
    // Digits go only with a separator before them: "icon-22" becomes "icon", while "mp3" keeps its
    // 3.
    if (end < stem.size() && end > 0 && (stem[end - 1] == '-' || stem[end - 1] == '_'))
        stem.resize(end - 1);
    return stem;
}

// Letters and digits only: "virus-scan", "Virus Scan" and "virus_scan" are one name.
std::string Squeezed(std::string_view text)
{
    std::string squeezed;
    for (const char c : text)
        if (c != '-' && c != '_' && c != ' ')
            squeezed += char(std::tolower(static_cast<unsigned char>(c)));
    return squeezed;
}

}  // namespace

std::optional<int> SlotNumberInName(const std::string& fileName)
{
    const auto digit = [&](std::size_t at) { return at < fileName.size() && IsDigit(fileName[at]); };
    if (!digit(0) || !digit(1) || digit(2))
        return std::nullopt;
    const int slot = (fileName[0] - '0') * 10 + (fileName[1] - '0');
    if (slot >= kSlotCount)
        return std::nullopt;
    return slot;
}

std::optional<int> SlotNamedBy(const std::string& fileName)
{
    if (const std::optional<int> number = SlotNumberInName(fileName))
        return number;
    const std::string stem = Stem(fileName);
    if (stem.empty())
        return std::nullopt;
    std::string hyphened = stem;
    std::replace(hyphened.begin(), hyphened.end(), '_', '-');
    for (const TSlot& slot : kSlots)
        if (Squeezed(slot.caption) == Squeezed(stem))
            return slot.number;
    // Table order settles a name that two slots share: "document-new" stands under 0 and 6, and
    // gives 0.
    for (const TSlotIconNames& slot : kSlotIconNames)
        for (std::string_view name : slot.names)
            if (!name.empty() && name == hyphened)
                return slot.number;
    return std::nullopt;
}

std::vector<int> PlanSlots(const std::vector<std::string>& fileNames, int start, int count)
{
    std::vector<std::size_t> byName(fileNames.size());
    std::iota(byName.begin(), byName.end(), std::size_t(0));
    std::stable_sort(byName.begin(), byName.end(),
                     [&](std::size_t a, std::size_t b) { return fileNames[a] < fileNames[b]; });

    std::vector<int> slots(fileNames.size(), kNoSlot);
    std::set<int> taken;
    std::vector<std::size_t> unnamed;
    for (const std::size_t file : byName) {
        const std::optional<int> slot = SlotNamedBy(fileNames[file]);
        // A second file naming a taken slot fails the insert and queues with the unnamed ones.
        if (slot && taken.insert(*slot).second)
            slots[file] = *slot;
        else
            unnamed.push_back(file);
    }
    // std::clamp needs a lower bound no greater than the upper, hence the max; with 4 icons a
    // start of 9 becomes 4.
    int next = std::clamp(start, 0, std::max(count, 0));
    // Every named file has its slot by now: from start 0, new.png and open.png hold 0 and 1, so
    // a.png gets 2.
    for (const std::size_t file : unnamed) {
        while (next < kSlotCount && taken.contains(next))
            ++next;
        if (next >= kSlotCount)
            break;
        taken.insert(next);
        slots[file] = next++;
    }
    return slots;
}

std::vector<int> EmptySlots(const std::vector<int>& slots, int count)
{
    // With no file placed this is -1, and the loop below never runs.
    const int last = slots.empty() ? kNoSlot : *std::max_element(slots.begin(), slots.end());
    std::vector<int> empty;
    // Slots {7, 5} with 3 icons give 3, 4 and 6.
    for (int slot = std::max(count, 0); slot < last; ++slot)
        if (std::find(slots.begin(), slots.end(), slot) == slots.end())
            empty.push_back(slot);
    return empty;
}
