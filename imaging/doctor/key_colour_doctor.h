#pragma once

// The key-colour doctor: what in an icon will not look as its author meant once the archiver draws
// it (fringe, near-key pixels, holes, an empty icon; their rule is docs/doctor.md's), and the mends
// for the two kinds that can be mended without asking. An icon here is a picture of the key colour
// where it is transparent, as a slot renders. findings.cpp finds, mends.cpp mends.

#include "artwork_icon.h"
#include "bitmap.h"
#include "color.h"
#include "doctor/fringe.h"
#include "image_list.h"
#include "rgba_picture.h"

#include <memory>
#include <string>
#include <vector>

constexpr int kNearKeyDistance = 24;

struct TPixel {
    int x = 0;
    int y = 0;
    friend bool operator==(const TPixel&, const TPixel&) = default;
};

struct TIconFindings {
    std::vector<TPixel> fringe;  // in row order
    std::vector<TPixel> nearKey;  // in row order
    std::vector<std::vector<TPixel>> holes;  // each in row order, holes by their first pixel
    bool empty = false;

    bool Clean() const { return fringe.empty() && nearKey.empty() && holes.empty() && !empty; }
};

TIconFindings InspectIcon(const TBitmap& icon);

struct TFinderTables;
// Inspects icon after icon, keeping the fringe finder's tables between them, as a check of a big
// strip or the slot tooltips do: making them anew for each icon is a good part of an inspection.
// Not to be shared between threads: each keeps its own.
class TIconInspector {
public:
    TIconInspector();
    ~TIconInspector();
    TIconInspector(const TIconInspector&) = delete;
    TIconInspector& operator=(const TIconInspector&) = delete;

    TIconFindings Inspect(const TBitmap& icon);
    TIconFindings Inspect(const TImageList& imageList, int index);

private:
    std::unique_ptr<TFinderTables> tables_;
};
// "14 fringe pixels, 1 hole": every kind found, counted; empty when the icon is clean.
std::string FindingsSummary(const TIconFindings& findings);
TIconFindings InspectIcon(const TImageList& imageList, int index);
// Every icon of the slot list, in order: shared among the processor's cores when there are many,
// as on a big strip.
std::vector<TIconFindings> InspectIcons(const TImageList& imageList);
// Fewer icons than this a thread would take longer to start than to inspect.
constexpr int kLeastIconsAThread = 64;

// Each fringe pixel, by the blend it is (fringe.h): below one half of its artwork it becomes
// transparent, otherwise its artwork colour at that alpha over `matte` by the matte rule, so that
// a shadow becomes a shadow over the toolbar. Every other pixel stays exactly as it was.
TBitmap Defringe(const TBitmap& icon, TColor matte);
// Near-key pixels become the key colour, transparent.
TBitmap SnapNearKey(const TBitmap& icon);

// The artwork a key-colour icon was most likely flattened from, as its source (skin_source.h):
// the key colour transparent; each fringe pixel p the blend it is (fringe.h), at its alpha t:
// alpha round(255·t), colour (p − (1 − t)·K) / t, so that it gives p back over the key; each
// near-key pixel its least alpha over the key and the colour that goes with it; every other pixel
// opaque, as it is.
TRgbaPicture UnflattenIcon(const TBitmap& icon);

// The same, on icon `index` of the slot list, replaced through its normal change notification.
// Return whether the icon changed. Defringe is repeated, up to kDefringePasses times, until it
// changes nothing: mending the outer ring of a halo that filled a gap in thin artwork can leave
// the pixels inside it the new fringe.
constexpr int kDefringePasses = 8;
bool DefringeIcon(TImageList& imageList, int index, TColor matte);
bool SnapNearKeyIcon(TImageList& imageList, int index);

// The mends on a slot's source, the artwork its icon is flattened from with `settings`: what the
// doctor finds in that icon changes the source, so that the icon for any toolbar is the artwork
// rule applied to the mended source. Only the pixels the source holds opaque change; those it holds
// partly or fully transparent keep the artwork's own alpha.
// - Defringe: each fringe pixel becomes the blend of the key it is, with its alpha (as
//   UnflattenIcon makes it), repeated as DefringeIcon is;
// - Snap near-key: near-key pixels become transparent;
// - Recover transparency: UnflattenIcon's reading of every pixel.
enum class TSourceMend { Defringe, SnapNearKey, RecoverTransparency };
TRgbaPicture MendSource(const TRgbaPicture& source, const TArtworkSettings& settings, TSourceMend mend);
