/*
 * Turns a batch of chosen files into a plan of slots and words what is unusual about it.
 * PlanImport builds the entries and Assign swaps slots between them; Note and EmptySlots work from
 * the current slots at each call, so they follow a reassignment. An empty refused text marks a
 * file as read, and PlanImport and Assign give no slot to the others.
 */
#include "model/import_plan.h"

#include "platform/native_file.h"
#include "skin_strip.h"

#include <algorithm>

namespace {

std::string BaseName(const std::string& fileName)
{
    return DisplayName(PathFromUtf8(fileName).filename());
}

std::string Caption(int slot)
{
    return std::string(kSlots[std::size_t(slot)].caption);
}

// "Slot 5 stays", "Slots 5 and 6 stay", "Slots 0 and 3 to 16 stay": runs of three or more as ranges.
std::string Range(const std::vector<int>& slotList)
{
    std::vector<std::string> items;
    for (std::size_t first = 0; first < slotList.size();) {
        std::size_t last = first;
        while (last + 1 < slotList.size() && slotList[last + 1] == slotList[last] + 1)
            ++last;
        // For slots 3, 4, 5 the indices first and last are 2 apart, which gives "3 to 5"; for 5, 6
        // they are 1 apart and both are listed. Runs are found only in an ascending list.
        if (last - first >= 2) {
            items.push_back(std::to_string(slotList[first]) + " to " + std::to_string(slotList[last]));
        } else {
            for (std::size_t at = first; at <= last; ++at)
                items.push_back(std::to_string(slotList[at]));
        }
        first = last + 1;
    }
    // The plural goes by slots, not items: 5, 6, 7 make one item but read "Slots 5 to 7 stay".
    std::string text = slotList.size() == 1 ? "Slot " : "Slots ";
    for (std::size_t at = 0; at < items.size(); ++at)
        text += (at == 0 ? "" : at + 1 == items.size() ? " and " : ", ") + items[at];
    return text + (slotList.size() == 1 ? " stays" : " stay");
}

}  // namespace

bool TPlannedFile::NeedsFit() const
{
    const TRgbaPicture& picture = artwork.picture;
    return !artwork.drawnAtIconSize && (picture.Width() != kIconSize || picture.Height() != kIconSize);
}

TRgbaPicture TPlannedFile::AtIconSize() const
{
    return ArtworkAtIconSize(artwork.picture, fit);
}

std::vector<int> TImportPlan::EmptySlots() const
{
    std::vector<int> slotList;
    for (const TPlannedFile& file : files)
        slotList.push_back(file.slot);
    // Without the :: the name would find this member, which takes no arguments.
    return ::EmptySlots(slotList, count);
}

std::string TImportPlan::Note() const
{
    std::string note;
    if (const std::vector<int> empty = EmptySlots(); !empty.empty()) {
        // The file that needs them: the one in the last slot.
        const auto last = std::max_element(
            files.begin(), files.end(), [](const TPlannedFile& a, const TPlannedFile& b) { return a.slot < b.slot; });
        note = Range(empty) + " empty, so that " + BaseName(last->fileName) + " reaches " + Caption(last->slot) + ".";
    }
    for (const TPlannedFile& file : files)
        if (file.slot == kNoSlot)
            note += (note.empty() ? "" : "\n") + BaseName(file.fileName) +
                " is not imported: " + (file.refused.empty() ? "no slot is left for it." : file.refused + ".");
    return note;
}

void TImportPlan::Assign(std::size_t file, int slot)
{
    if (!files[file].refused.empty())
        return;
    // Kept for the swap: with files in 3 and 5, moving the first to 5 puts the second in 3, or
    // leaves it unimported if the first had no slot.
    const int left = files[file].slot;
    // Several files may share kNoSlot; without that test, taking one out would hand its old slot
    // to each of them.
    for (TPlannedFile& other : files)
        if (slot != kNoSlot && other.slot == slot)
            other.slot = left;
    files[file].slot = slot;
}

TImportPlan PlanImport(std::vector<std::string> fileNames, std::vector<TArtwork> artwork, int slot, int count,
                       std::vector<std::string> refused)
{
    refused.resize(fileNames.size());
    // Only the files read take part in the slots' plan.
    std::vector<std::string> names;
    for (std::size_t at = 0; at < fileNames.size(); ++at)
        if (refused[at].empty())
            names.push_back(BaseName(fileNames[at]));
    const std::vector<int> slotList = PlanSlots(names, slot, count);
    TImportPlan plan;
    plan.count = count;
    // Counts read files only, as slotList does: with the second of three refused, the third takes
    // slotList[1].
    std::size_t planned = 0;
    for (std::size_t at = 0; at < fileNames.size(); ++at) {
        // The file names are moved away here, so the list for PlanSlots has to be built before;
        // artwork needs an entry for refused files too.
        TPlannedFile file {std::move(fileNames[at]), std::move(artwork[at]), kNoSlot, TFit::Scale, {}};
        file.refused = std::move(refused[at]);
        if (file.refused.empty()) {
            file.slot = slotList[planned++];
            file.fit = DefaultFit(file.artwork.picture.Width(), file.artwork.picture.Height());
        }
        plan.files.push_back(std::move(file));
    }
    return plan;
}

std::string SlotLabel(int slot)
{
    return slot == kNoSlot ? "Not imported" : std::to_string(slot) + ": " + Caption(slot);
}
