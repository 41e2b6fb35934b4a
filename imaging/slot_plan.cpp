#include "slot_plan.h"

#include "skin_strip.h"

#include <algorithm>
#include <map>
#include <numeric>

std::optional<int> SlotNumberInName(const std::string& fileName)
{
    const auto digit = [&](std::size_t at) { return at < fileName.size() && fileName[at] >= '0' && fileName[at] <= '9'; };
    if (!digit(0) || !digit(1) || digit(2))
        return std::nullopt;
    const int slot = (fileName[0] - '0') * 10 + (fileName[1] - '0');
    if (slot >= kSlotCount)
        return std::nullopt;
    return slot;
}

std::vector<TSlotPlacement> PlanSlots(const std::vector<std::string>& fileNames, int start, int count)
{
    std::vector<std::size_t> byName(fileNames.size());
    std::iota(byName.begin(), byName.end(), std::size_t(0));
    std::stable_sort(byName.begin(), byName.end(), [&](std::size_t a, std::size_t b) { return fileNames[a] < fileNames[b]; });

    std::map<int, std::size_t> wanted;  // slot → file
    std::vector<std::size_t> unnamed;
    for (std::size_t file : byName) {
        const std::optional<int> slot = SlotNumberInName(fileNames[file]);
        if (slot && !wanted.contains(*slot))
            wanted.emplace(*slot, file);
        else
            unnamed.push_back(file);
    }
    int next = std::clamp(start, 0, std::max(count, 0));
    for (std::size_t file : unnamed) {
        while (next < kSlotCount && wanted.contains(next))
            ++next;
        if (next >= kSlotCount)
            break;
        wanted.emplace(next++, file);
    }

    std::vector<TSlotPlacement> placements;
    int filled = count;
    for (const auto& [slot, file] : wanted) {
        const int target = std::min(slot, filled);
        if (target == filled)
            ++filled;
        placements.push_back({file, target});
    }
    return placements;
}
