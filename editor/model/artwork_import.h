#pragma once

#include "toolbar.h"

#include "artwork_icon.h"
#include "model/artwork_files.h"
#include "model/import_plan.h"
#include "seam/dialogs.h"
#include "skin.h"

#include <string>
#include <vector>

// The title of the artwork import's dialogs and questions.
inline constexpr const char* kArtworkImportTitle = "Import Artwork";

// "The picture is 48 × 48. Scale it to 32 × 32?"
std::string ScaleQuestion(int width, int height);
// "The picture is 24 × 24. Centre it at its own size, or scale it to 32 × 32?", for one no bigger
// than the icon.
std::string CentreQuestion(int width, int height);

// "Import Artwork…": PNG, SVG, ICO and other artwork with soft edges into the slot list, through the
// matte rule. Files go where a slot click would put them: into the slot chosen, or the first empty
// one, never leaving a gap. Each slot keeps its artwork, at the icon's size, as its source.
class TArtworkImport {
public:
    TArtworkImport(TSkin& skin, TDialogs& dialogs);

    // A dialog of its own, so that the skin commands' open dialog keeps its settings.
    TFileDialog Dialog {TFileDialog::TKind::Open};
    TArtworkSettings Settings;
    // The toolbar whose artwork an import puts into a slot (TSkin::PutArtwork).
    TToolbar Toolbar = TToolbar::Light;

    // Asks for files and imports them from `slot` on. Returns whether the slot list changed.
    bool Run(int slot);
    // Imports the files from `slot` on: every file is read and planned (import_plan.h) before the
    // list changes at all, and the plan shows for the user to see and change; a file that cannot be
    // read shows as refused and is left out. One file goes into `slot` itself (ImportInto).
    bool ImportFiles(int slot, const std::vector<std::string>& files);
    // The one file into `slot` itself, whatever its name says; a picture of another size is scaled
    // without a question when the user has agreed already. Returns whether the slot list changed.
    bool ImportInto(int slot, const std::string& file, bool scaleAgreed);
    // Lets the user choose the matte and the threshold; every slot is flattened anew from its source
    // with them. Returns whether the settings changed.
    bool EditSettings();
    // Every slot flattened anew from its source with the settings, `matte` in place of theirs.
    void FlattenOver(TColor matte);
    // The slots made anew, each from its artwork in `sources`, with the settings.
    void PutSources(std::vector<TRgbaPicture> sources);

private:
    // For a picture of another size: asks whether to scale it (ScaleQuestion), or, for one that
    // fits inside the icon, whether to centre or scale it (CentreQuestion), what suits it first.
    // False when the user cancels.
    bool AskFit(TPlannedFile& file);
    // The planned files into their slots as one change; false when the plan places none.
    bool Place(const TImportPlan& plan);
    TSkin& skin_;
    TDialogs& dialogs_;
};
