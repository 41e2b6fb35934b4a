#pragma once

// Where several files imported at once go in the skin.

#include <optional>
#include <string>
#include <vector>

// The slot a file name asks for by its first two characters, as `tovrin-skin split` names icons
// ("05-E-Mail.png" is slot 5): exactly two digits, naming a slot of the toolbar.
std::optional<int> SlotNumberInName(const std::string& fileName);

struct TSlotPlacement {
    std::size_t file;  // index into the names given
    int slot;
};

// Files, by name, into a list of `count` icons from slot `start` on, in the order the placements
// are to be made. Named files go to their slot; the others, in the order of their names, fill
// the slots from `start` that no name asks for, up to the toolbar's last slot. Since a slot can
// only be filled once all before it are, a slot past the end of the list becomes the first empty
// one. Each file goes to one slot, no two to the same.
std::vector<TSlotPlacement> PlanSlots(const std::vector<std::string>& fileNames, int start, int count);
