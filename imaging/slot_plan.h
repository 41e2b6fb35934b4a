#pragma once

// Where several files imported at once go in the skin.

#include <optional>
#include <string>
#include <vector>

// The slot a file name asks for by its first two characters, as `tovrin-skin split` names icons
// ("05-E-Mail.png" is slot 5): exactly two digits, naming a slot of the toolbar.
std::optional<int> SlotNumberInName(const std::string& fileName);

// The slot a file name asks for: by its number (SlotNumberInName), else by its stem (the name
// without its extension and a trailing size such as "-22" or "_32x32", in any case) when that is
// a slot's caption, with or without its spaces and hyphens ("virus-scan", "Email"), or one of the
// slot's icon theme names (slot_icon_names.h: "document-open-22.png" is Open).
std::optional<int> SlotNamedBy(const std::string& fileName);

// Marks a file that no slot is left for.
constexpr int kNoSlot = -1;

// The slot each file goes to, by the files' base names, into a list of `count` icons from slot
// `start` on. Named files (SlotNamedBy) go to their slot, the first of them in name order when
// several name one; the others, in name order, fill the slots from `start` that no name asks for,
// up to the toolbar's last slot, and kNoSlot past it. A start past the end of the list is its end.
std::vector<int> PlanSlots(const std::vector<std::string>& fileNames, int start, int count);

// The slots that stay empty cells when `slots` (kNoSlot for files not placed) are filled into a
// list of `count` icons: those from the end of the list up to the last slot filled that no file
// fills, since a slot is only reached when all before it are there.
std::vector<int> EmptySlots(const std::vector<int>& slots, int count);
