#include "model/artwork_import.h"

#include "artwork_icon.h"
#include "skin_strip.h"
#include "slot_plan.h"

#include <algorithm>
#include <filesystem>

namespace {

const char* const kTimes = "\xC3\x97";  // ×

std::string SizeText(int width, int height)
{
    return std::to_string(width) + " " + kTimes + " " + std::to_string(height);
}

std::string ScaleQuestionFor(const std::vector<const TRgbaPicture*>& unsized)
{
    if (unsized.size() == 1)
        return ::ScaleQuestion(unsized.front()->Width(), unsized.front()->Height());
    return std::to_string(unsized.size()) + " pictures are not " + SizeText(kIconSize, kIconSize) + "; the first is " +
           SizeText(unsized.front()->Width(), unsized.front()->Height()) + ". Scale them to " +
           SizeText(kIconSize, kIconSize) + "?";
}

std::string BaseName(const std::string& fileName)
{
    const std::u8string name = std::filesystem::path(std::u8string(fileName.begin(), fileName.end())).filename().u8string();
    return std::string(name.begin(), name.end());
}

}  // namespace

std::string ScaleQuestion(int width, int height)
{
    return "The picture is " + SizeText(width, height) + ". Scale it to " + SizeText(kIconSize, kIconSize) + "?";
}

TArtworkImport::TArtworkImport(TImageList& imageList, TSlotSources& sources, TDialogs& dialogs)
    : imageList_(imageList), sources_(sources), dialogs_(dialogs)
{
    Dialog.Title = kArtworkImportTitle;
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

    std::vector<std::string> planned;
    for (const TSlotPlacement& placement : plan)
        planned.push_back(files[placement.file]);
    std::vector<TArtwork> artwork;
    if (!ReadAll(planned, false, artwork))
        return false;

    // Placed in a copy, so that the skin changes once, as one notification.
    TImageList placed(imageList_.Width(), imageList_.Height());
    placed.SetContents(imageList_.Contents());
    for (std::size_t index = 0; index < plan.size(); ++index)
        placed.ReplaceMasked(plan[index].slot, IconKeepingSource(artwork[index].picture), clFuchsia);
    imageList_.SetContents(placed.Contents());
    return true;
}

bool TArtworkImport::ImportInto(int slot, const std::string& file, bool scaleAgreed)
{
    std::vector<TArtwork> artwork;
    if (!ReadAll({file}, scaleAgreed, artwork))
        return false;
    imageList_.ReplaceMasked(std::min(slot, imageList_.Count()), IconKeepingSource(artwork.front().picture), clFuchsia);
    return true;
}

TBitmap TArtworkImport::IconKeepingSource(const TRgbaPicture& artwork)
{
    TRgbaPicture source = ArtworkAtIconSize(artwork);
    TBitmap icon = IconFromArtwork(source, Settings);
    sources_.Expect(icon, std::move(source));
    return icon;
}

bool TArtworkImport::ReadAll(const std::vector<std::string>& files, bool scaleAgreed, std::vector<TArtwork>& artwork)
{
    artwork.clear();
    artwork.reserve(files.size());  // `unsized` points into it
    std::vector<const TRgbaPicture*> unsized;
    for (const std::string& file : files) {
        artwork.push_back(ReadArtworkFile(file, kIconSize));
        const TArtwork& read = artwork.back();
        if (!read.drawnAtIconSize && (read.picture.Width() != kIconSize || read.picture.Height() != kIconSize))
            unsized.push_back(&read.picture);
    }
    return unsized.empty() || scaleAgreed ||
           dialogs_.ask(ScaleQuestionFor(unsized), kArtworkImportTitle, {"Scale", "Cancel"}) == 0;
}

bool TArtworkImport::EditSettings()
{
    TArtworkSettings chosen = Settings;
    if (!dialogs_.editArtworkSettings(chosen) || chosen == Settings)
        return false;
    Settings = chosen;
    sources_.Reflatten(Settings);
    return true;
}

void TArtworkImport::FlattenOver(TColor matte)
{
    Settings.matte = matte;
    sources_.Reflatten(Settings);
}
