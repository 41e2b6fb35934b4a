#include "model/artwork_import.h"

#include "artwork_icon.h"
#include "model/off_thread_read.h"
#include "skin_strip.h"
#include "slot_plan.h"

#include <algorithm>

namespace {

const char* const kTimes = "\xC3\x97";  // ×

std::string SizeText(int width, int height)
{
    return std::to_string(width) + " " + kTimes + " " + std::to_string(height);
}

}  // namespace

std::string ScaleQuestion(int width, int height)
{
    return "The picture is " + SizeText(width, height) + ". Scale it to " + SizeText(kIconSize, kIconSize) + "?";
}

std::string CentreQuestion(int width, int height)
{
    return "The picture is " + SizeText(width, height) + ". Centre it at its own size, or scale it to " +
        SizeText(kIconSize, kIconSize) + "?";
}

TArtworkImport::TArtworkImport(TSkin& skin, TDialogs& dialogs) : skin_(skin), dialogs_(dialogs)
{
    Dialog.Title = kArtworkImportTitle;
    Dialog.MultiSelect = true;
}

bool TArtworkImport::Run(int slot)
{
    Dialog.Filter = ArtworkFilter();
    if (!dialogs_.execute(Dialog))
        return false;
    return ImportFiles(slot, Dialog.Files.empty() ? std::vector<std::string> {Dialog.FileName} : Dialog.Files);
}

bool TArtworkImport::ImportFiles(int slot, const std::vector<std::string>& files)
{
    if (files.empty())
        return false;
    std::optional<std::vector<TArtwork>> artwork = ReadOffThread<std::vector<TArtwork>>(
        dialogs_, ReadingText(files.front()), [files](const TCancelFlag& cancelled) {
            std::vector<TArtwork> read;
            for (const std::string& file : files)
                if (!cancelled)
                    read.push_back(ReadArtworkFile(file, kIconSize, kReaderWallSeconds, &cancelled));
            return read;
        });
    if (!artwork)
        return false;
    TImportPlan plan = PlanImport(files, std::move(*artwork), slot, skin_.Count());
    // One file that goes where it was asked to needs no table, at most the question of its size.
    const bool oneFile = plan.files.size() == 1 && plan.EmptySlots().empty();
    if (oneFile ? !AskFit(plan.files.front()) : !dialogs_.confirmImportPlan(plan, Settings))
        return false;
    return Place(plan);
}

bool TArtworkImport::ImportInto(int slot, const std::string& file, bool scaleAgreed)
{
    std::optional<TArtwork> artwork =
        ReadOffThread<TArtwork>(dialogs_, ReadingText(file), [file](const TCancelFlag& cancelled) {
            return ReadArtworkFile(file, kIconSize, kReaderWallSeconds, &cancelled);
        });
    if (!artwork)
        return false;
    TPlannedFile planned {file, std::move(*artwork), std::min(slot, skin_.Count()), TFit::Scale};
    if (!scaleAgreed && !AskFit(planned))
        return false;
    TImportPlan plan;
    plan.count = skin_.Count();
    plan.files.push_back(std::move(planned));
    return Place(plan);
}

bool TArtworkImport::AskFit(TPlannedFile& file)
{
    if (!file.NeedsFit())
        return true;
    const int width = file.artwork.picture.Width();
    const int height = file.artwork.picture.Height();
    if (!CanCentre(width, height)) {
        file.fit = TFit::Scale;
        return dialogs_.ask(ScaleQuestion(width, height), kArtworkImportTitle, {"Scale", "Cancel"}) == 0;
    }
    // What suits the picture comes first.
    const std::vector<std::string> buttons = DefaultFit(width, height) == TFit::Centre
        ? std::vector<std::string> {"Centre", "Scale", "Cancel"}
        : std::vector<std::string> {"Scale", "Centre", "Cancel"};
    const int answer = dialogs_.ask(CentreQuestion(width, height), kArtworkImportTitle, buttons);
    if (answer == 2)
        return false;
    file.fit = buttons[std::size_t(answer)] == "Centre" ? TFit::Centre : TFit::Scale;
    return true;
}

bool TArtworkImport::Place(const TImportPlan& plan)
{
    std::vector<const TPlannedFile*> placed;
    for (const TPlannedFile& file : plan.files)
        if (file.slot != kNoSlot)
            placed.push_back(&file);
    if (placed.empty())
        return false;
    // In slot order, so that every slot is reached: the empty ones on the way become empty cells.
    std::sort(placed.begin(), placed.end(),
              [](const TPlannedFile* a, const TPlannedFile* b) { return a->slot < b->slot; });
    std::vector<std::pair<int, TRgbaPicture>> artwork;
    for (const TPlannedFile* file : placed)
        artwork.emplace_back(file->slot, file->AtIconSize());
    skin_.PutArtwork(artwork, Settings);
    return true;
}

bool TArtworkImport::EditSettings()
{
    TArtworkSettings chosen = Settings;
    if (!dialogs_.editArtworkSettings(chosen) || chosen == Settings)
        return false;
    Settings = chosen;
    skin_.Reflatten(Settings);
    return true;
}

void TArtworkImport::FlattenOver(TColor matte)
{
    Settings.matte = matte;
    skin_.Reflatten(Settings);
}
