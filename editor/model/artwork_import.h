#pragma once

#include "artwork_icon.h"
#include "image_list.h"
#include "model/artwork_files.h"
#include "seam/dialogs.h"
#include "slot_sources.h"

#include <string>
#include <vector>

// The title of the artwork import's dialogs and questions.
inline constexpr const char* kArtworkImportTitle = "Import Artwork";

// "The picture is 48 × 48. Scale it to 32 × 32?"
std::string ScaleQuestion(int width, int height);

// "Import Artwork…": PNG, SVG, ICO and other artwork with soft edges into the slot list, through the
// matte rule. Files go where a slot click would put them: into the slot chosen, or the first empty
// one, never leaving a gap. Each slot keeps its artwork, at the icon's size, as its source.
class TArtworkImport {
public:
    TArtworkImport(TImageList& imageList, TSlotSources& sources, TDialogs& dialogs);

    // A dialog of its own, so that the skin commands' open dialog keeps its settings.
    TFileDialog Dialog{TFileDialog::TKind::Open};
    TArtworkSettings Settings;

    // Asks for files and imports them from `slot` on. Returns whether the slot list changed.
    bool Run(int slot);
    // Imports the files from `slot` on: every file is read, and a picture of another size than the
    // icon's scaled when the user agrees, before the list changes at all.
    bool ImportFiles(int slot, const std::vector<std::string>& files);
    // The one file into `slot` itself, whatever its name says; a picture of another size is scaled
    // without a question when the user has agreed already. Returns whether the slot list changed.
    bool ImportInto(int slot, const std::string& file, bool scaleAgreed);
    // Lets the user choose the matte and the threshold; every slot is flattened anew from its source
    // with them. Returns whether the settings changed.
    bool EditSettings();
    // Every slot flattened anew from its source with the settings, `matte` in place of theirs.
    void FlattenOver(TColor matte);

private:
    // Reads the files; pictures of another size than the icon's are scaled when the user agrees,
    // or has agreed already. False when the user declines.
    bool ReadAll(const std::vector<std::string>& files, bool scaleAgreed, std::vector<TArtwork>& artwork);

    // The slot's icon from `artwork` by the artwork rule, with the artwork kept as its source.
    TBitmap IconKeepingSource(const TRgbaPicture& artwork);

    TImageList& imageList_;
    TSlotSources& sources_;
    TDialogs& dialogs_;
};
