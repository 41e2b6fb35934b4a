#pragma once

// tovrin-skin's key-colour doctor: check, defringe, unflatten and preview. Each takes a skin's
// transparency from its key colour: a skin source or a BMP with alpha is refused (LoadKeyColourPicture).

#include "color.h"
#include "preview.h"
#include "report.h"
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
// that cannot be read are reported on `errors`, and so are the notes of a skin that is not one row
// of whole cells, whose whole cells alone are checked.
TCheckResult Check(const std::vector<std::filesystem::path>& skins, bool quiet, const TFindings& failOn,
                   TToolbar toolbar, std::ostream& out, std::ostream& errors);

// Every slot of the skin defringed over `matte`, and near-key pixels snapped when asked. What lies
// beyond the whole cells is written as it is, with a note. A file cut short is refused.
void DefringeSkin(const std::filesystem::path& input, const std::filesystem::path& output, TColor matte,
                  bool snapNearKey, const TReport& report);

// The skin's artwork recovered (UnflattenIcon) as a skin source, for any toolbar's matte later.
// What lies beyond the whole cells is left out, with a note. A file cut short is refused.
void UnflattenSkin(const std::filesystem::path& skin, const std::filesystem::path& source, const TReport& report);

// The skin as one toolbar row on the background, magnified, as a PNG file; what lies beyond the
// whole cells is left out, with a note.
void Preview(const std::filesystem::path& skin, const std::filesystem::path& output,
             const TPreviewBackground& background, int scale, const TReport& report);
