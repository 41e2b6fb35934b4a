#include "model/artwork_import.h"

#include "artwork_icon.h"
#include "model/artwork_files.h"
#include "skin_strip.h"
#include "slot_plan.h"

#include <algorithm>
#include <filesystem>

namespace {

const char* const kTitle = "Import Artwork";
const char* const kTimes = "\xC3\x97";  // ×

std::string SizeText(const TRgbaPicture& picture)
{
    return std::to_string(picture.Width()) + " " + kTimes + " " + std::to_string(picture.Height());
}

std::string ScaleQuestion(const std::vector<const TRgbaPicture*>& unsized)
{
    const std::string target = std::to_string(kIconSize) + " " + kTimes + " " + std::to_string(kIconSize);
    if (unsized.size() == 1)
        return "The picture is " + SizeText(*unsized.front()) + ". Scale it to " + target + "?";
    return std::to_string(unsized.size()) + " pictures are not " + target + "; the first is " +
           SizeText(*unsized.front()) + ". Scale them to " + target + "?";
}

std::string BaseName(const std::string& fileName)
{
    const std::u8string name = std::filesystem::path(std::u8string(fileName.begin(), fileName.end())).filename().u8string();
    return std::string(name.begin(), name.end());
}

}  // namespace

TArtworkImport::TArtworkImport(TImageList& imageList, TDialogs& dialogs) : imageList_(imageList), dialogs_(dialogs)
{
    Dialog.Title = kTitle;
    Dialog.MultiSelect = true;
}

bool TArtworkImport::Run(int slot)
{
    Dialog.Filter = ArtworkFilter();
    if (!dialogs_.execute(Dialog))
        return false;
    return ImportFiles(slot, Dialog.Files.empty() ? std::vector<std::string>{Dialog.FileName} : Dialog.Files);
}

bool TArtworkImport::ImportFiles(int slot, const std::vector<std::string>& files)
{
    std::vector<std::string> names;
    for (const std::string& file : files)
        names.push_back(BaseName(file));
    const std::vector<TSlotPlacement> plan = PlanSlots(names, slot, imageList_.Count());
    if (plan.empty())
        return false;

    std::vector<TArtwork> artwork;
    artwork.reserve(plan.size());  // `unsized` points into it
    std::vector<const TRgbaPicture*> unsized;
    for (const TSlotPlacement& placement : plan) {
        artwork.push_back(ReadArtworkFile(files[placement.file], kIconSize));
        const TArtwork& read = artwork.back();
        if (!read.drawnAtIconSize && (read.picture.Width() != kIconSize || read.picture.Height() != kIconSize))
            unsized.push_back(&read.picture);
    }
    if (!unsized.empty() && dialogs_.ask(ScaleQuestion(unsized), kTitle, {"Scale", "Cancel"}) != 0)
        return false;

    // Placed in a copy, so that the skin changes once, as one notification.
    TImageList placed(imageList_.Width(), imageList_.Height());
    placed.SetContents(imageList_.Contents());
    for (std::size_t index = 0; index < plan.size(); ++index)
        placed.ReplaceMasked(plan[index].slot, IconFromArtwork(artwork[index].picture, Settings), clFuchsia);
    imageList_.SetContents(placed.Contents());
    return true;
}

bool TArtworkImport::ImportInto(int slot, const std::string& file, bool scaleAgreed)
{
    const TArtwork artwork = ReadArtworkFile(file, kIconSize);
    const bool fits = artwork.picture.Width() == kIconSize && artwork.picture.Height() == kIconSize;
    if (!fits && !artwork.drawnAtIconSize && !scaleAgreed &&
        dialogs_.ask(ScaleQuestion({&artwork.picture}), kTitle, {"Scale", "Cancel"}) != 0)
        return false;
    imageList_.ReplaceMasked(std::min(slot, imageList_.Count()), IconFromArtwork(artwork.picture, Settings), clFuchsia);
    return true;
}

void TArtworkImport::EditSettings()
{
    dialogs_.editArtworkSettings(Settings);
}
