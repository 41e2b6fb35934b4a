#pragma once

#include "artwork_icon.h"
#include "model/artwork_files.h"
#include "slot_plan.h"

#include <string>
#include <vector>

// Several files imported at once, read and planned before the skin changes: which slot each goes
// to and how each picture of another size comes to the icon's. The user sees it and may change it.
struct TPlannedFile {
    std::string fileName;  // as chosen, UTF-8
    TArtwork artwork;
    int slot = kNoSlot;  // kNoSlot: not imported
    TFit fit = TFit::Scale;
    // Why the file could not be read ("PNG image is not valid: the file is cut short"); a file
    // refused has no slot and takes none.
    std::string refused;

    // Whether the picture has to be brought to the icon's size, so that its fit is a choice.
    bool NeedsFit() const;
    // The picture as the slot would keep it.
    TRgbaPicture AtIconSize() const;
};

struct TImportPlan {
    std::vector<TPlannedFile> files;
    int count = 0;  // the icons of the skin before the import

    // The slots that become empty cells, so that every file reaches its slot (EmptySlots).
    std::vector<int> EmptySlots() const;
    // What the table alone does not say: "Slots 5 to 16 stay empty, so that 17-exit.png reaches
    // Exit." and "b.png is not imported: no slot is left for it."; empty when there is nothing.
    std::string Note() const;
    // File `file` goes to `slot`; a file that had that slot takes the one `file` leaves.
    void Assign(std::size_t file, int slot);
};

// The plan for `files` from `slot` on, into a skin of `count` icons: slots as PlanSlots gives
// them by the files' names, each picture's fit as DefaultFit suits it. `refused` holds, a file,
// why it could not be read, empty for those read; refused files take no slot.
TImportPlan PlanImport(std::vector<std::string> files, std::vector<TArtwork> artwork, int slot, int count,
                       std::vector<std::string> refused = {});

// "0: New" ... as the plan names slots.
std::string SlotLabel(int slot);
