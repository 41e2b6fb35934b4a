/*
 * Brings artwork files into the skin's slots, asking the user on the way. Run takes names from the
 * dialog and ImportFiles splits them: a single file goes to ImportInto, which asks about its fit,
 * while several are read, planned and confirmed together. Both ways end in a TImportPlan given to
 * Place, and no earlier step touches the slots, so a cancel leaves them as they were. The methods
 * for settings and sources work on the whole skin with the same Settings.
 */
#include "model/artwork_import.h"

#include "formats/reader_session.h"

#include "artwork_icon.h"
#include "model/off_thread_read.h"
#include "seam/file_error.h"
#include "skin_strip.h"
#include "slot_plan.h"

#include <algorithm>
#include <exception>

namespace {

// Written as UTF-8 bytes, so that the text does not depend on the encoding the source is compiled
// in.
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
    // The dialog may give its choice in FileName alone, which then becomes a list of one.
    return ImportFiles(slot, Dialog.Files.empty() ? std::vector<std::string> {Dialog.FileName} : Dialog.Files);
}

bool TArtworkImport::ImportFiles(int slot, const std::vector<std::string>& files)
{
    if (files.empty())
        return false;
    // One file goes into the slot chosen, whatever its name says: names place files only among several.
    if (files.size() == 1)
        return ImportInto(slot, files.front(), false);
    // A file that cannot be read is refused with its reason, and the others go on.
    struct TRead {
        // Grows in step with refused, one entry for each file tried: a file that failed has empty
        // artwork beside its reason, one that was read has an empty reason. PlanImport takes both
        // beside the file names, so an index must mean the same file in all three.
        std::vector<TArtwork> artwork;
        std::vector<std::string> refused;
        // Holds the exception itself, not its text, so that it can be raised again later with its
        // own type.
        std::exception_ptr firstError;
    };
    std::optional<TRead> read = ReadOffThread<TRead>(dialogs_, files, [files](const TCancelFlag& cancelled) {
        TRead all;
        // One reader process for all the files.
        TReaderSession readers;
        for (const std::string& file : files) {
            // Looked at between files; the same flag goes into the read, for a cancel in the
            // middle of one.
            if (cancelled)
                break;
            // Only EFileProblem counts as a refusal. Any other exception leaves the loop and ends
            // the reading of all the files.
            try {
                all.artwork.push_back(NamingFile(
                    file, [&] { return ReadArtworkFile(file, kIconSize, kReaderWallSeconds, &cancelled, &readers); }));
                all.refused.emplace_back();
            } catch (const EFileProblem& error) {
                all.artwork.emplace_back();
                all.refused.push_back(error.what());
                if (!all.firstError)
                    all.firstError = std::current_exception();
            }
        }
        return all;
    });
    if (!read)
        return false;
    // With nothing to import, the box says why, as for one file.
    if (read->firstError &&
        std::all_of(read->refused.begin(), read->refused.end(), [](const std::string& why) { return !why.empty(); }))
        std::rethrow_exception(read->firstError);
    // With three files of which one was refused, all three go to the plan, the refused one with
    // its reason.
    TImportPlan plan = PlanImport(files, std::move(read->artwork), slot, skin_.Count(), std::move(read->refused));
    if (!dialogs_.confirmImportPlan(plan, Settings))
        return false;
    return Place(plan);
}

bool TArtworkImport::ImportInto(int slot, const std::string& file, bool scaleAgreed)
{
    // Nothing is caught here: a lone file that cannot be read raises its error to the caller
    // instead of showing as refused.
    std::optional<TArtwork> artwork = ReadOffThread<TArtwork>(dialogs_, {file}, [file](const TCancelFlag& cancelled) {
        return NamingFile(file, [&] { return ReadArtworkFile(file, kIconSize, kReaderWallSeconds, &cancelled); });
    });
    if (!artwork)
        return false;
    // A slot past the end becomes the one just after the last, so no gap arises: with 5 slots, 9
    // becomes 5. Scale is what stands when scaleAgreed skips the question.
    TPlannedFile planned {file, std::move(*artwork), std::min(slot, skin_.Count()), TFit::Scale, {}};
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
        // The answer is the button's index, so 0 is Scale and any other answer leaves the import.
        return dialogs_.ask(ScaleQuestion(width, height), kArtworkImportTitle, {"Scale", "Cancel"}) == 0;
    }
    // What suits the picture comes first.
    const std::vector<std::string> buttons = DefaultFit(width, height) == TFit::Centre
        ? std::vector<std::string> {"Centre", "Scale", "Cancel"}
        : std::vector<std::string> {"Scale", "Centre", "Cancel"};
    const int answer = dialogs_.ask(CentreQuestion(width, height), kArtworkImportTitle, buttons);
    // Cancel is third in both orders, so 2 means the same for either.
    if (answer == 2)
        return false;
    // The first two buttons change places, so the answer is told by its text and not by its
    // number.
    file.fit = buttons[std::size_t(answer)] == "Centre" ? TFit::Centre : TFit::Scale;
    return true;
}

bool TArtworkImport::Place(const TImportPlan& plan)
{
    // Pointers, so that sorting moves no pictures; they stay good because the plan is const and
    // outlives them.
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
    skin_.PutArtwork(artwork, Settings, Toolbar);
    return true;
}

bool TArtworkImport::EditSettings()
{
    // The dialog works on a copy, so a cancel leaves Settings alone. An unchanged answer counts as
    // no change and spares the flattening.
    TArtworkSettings chosen = Settings;
    if (!dialogs_.editArtworkSettings(chosen) || chosen == Settings)
        return false;
    Settings = chosen;
    skin_.Reflatten(Settings);
    return true;
}

void TArtworkImport::FlattenOver(TColor matte)
{
    // The matte stays in Settings, so later imports are flattened over it too.
    Settings.matte = matte;
    skin_.Reflatten(Settings);
}

void TArtworkImport::PutSources(std::vector<TRgbaPicture> sources)
{
    skin_.SetSources(std::move(sources), Settings);
}
