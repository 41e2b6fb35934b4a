#pragma once

// tovrin-skin's key-colour doctor: check, defringe and preview.

#include "color.h"
#include "preview.h"
#include "toolbar.h"

#include <filesystem>
#include <iosfwd>
#include <set>
#include <string>
#include <vector>

// The kinds of finding a pipeline can fail on.
// CutShort is the file's own: rows its pixel data does not hold, which load black.
enum class TFinding { Fringe, NearKey, Holes, Empty, CutShort, Contrast };
using TFindings = std::set<TFinding>;
// What fails a check unless --fail-on says otherwise: holes are often meant, so they are notes.
const TFindings kFailingByDefault = {TFinding::Fringe, TFinding::NearKey, TFinding::Empty, TFinding::CutShort,
                                     TFinding::Contrast};
// "fringe,near-key,holes,empty,cut-short,contrast" in any order and number, or "none"; anything
// else is a usage error.
TFindings ParseFindings(const std::string& list);

struct TCheckResult {
    int failing = 0;  // findings of the kinds that fail
    int notes = 0;  // findings of the other kinds
    bool unreadable = false;  // a skin could not be read
};

// Lists what InspectIcon finds in every slot of each skin, and the icons of low contrast against
// the toolbar's face (LowContrast), a line a kind of finding with its first pixels, those of a kind
// not in `failOn` as notes ("note: 2 holes ..."); with `quiet` only the counts of each skin. Skins
// that cannot be read are reported on `errors`.
TCheckResult Check(const std::vector<std::filesystem::path>& skins, bool quiet, const TFindings& failOn,
                   TToolbar toolbar, std::ostream& out, std::ostream& errors);

// Every slot of the skin defringed over `matte`, and near-key pixels snapped when asked.
void DefringeSkin(const std::filesystem::path& input, const std::filesystem::path& output, TColor matte,
                  bool snapNearKey);

// The skin's artwork recovered (UnflattenIcon) as a skin source, for any toolbar's matte later.
void UnflattenSkin(const std::filesystem::path& skin, const std::filesystem::path& source);

// The skin as one toolbar row on the background, magnified, as a PNG file.
void Preview(const std::filesystem::path& skin, const std::filesystem::path& output,
             const TPreviewBackground& background, int scale);
