#pragma once

#include "artwork_icon.h"
#include "image_list.h"
#include "rgba_picture.h"

#include <functional>
#include <map>
#include <memory>
#include <utility>
#include <vector>

// The skin as a list of slots: each slot's icon, which the masked list keeps and shows, and the
// artwork the icon was made from, its source. An icon and its source change together, by the
// operations here or by a change of the list itself (a BMP icon, a Load, a mend of the icon's
// pixels: then the source is what the new icon's pixels say). Each change is told once, naming
// the slots it changed.
class TSkin {
public:
    // The slots at [first, first + removed) gave way to `added` new ones.
    using TChange = TImageList::TChange;
    using TChangeHandler = std::function<void(const TChange&)>;

    // One slot as it stands. Never changed once made, so that the skin and every undo step that
    // holds the slot share one copy.
    struct TSlotState {
        TImageList::TIcon icon;
        // The 32 × 32 RGBA artwork that the artwork rule made the icon from.
        TRgbaPicture source;
        friend bool operator==(const TSlotState&, const TSlotState&) = default;
    };
    using TSlotStates = std::vector<std::shared_ptr<const TSlotState>>;

    explicit TSkin(TImageList& icons);
    ~TSkin();
    TSkin(const TSkin&) = delete;
    TSkin& operator=(const TSkin&) = delete;

    int Count() const { return int(slots_.size()); }
    const TImageList& Icons() const { return icons_; }
    const TRgbaPicture& Source(int slot) const;
    // Every slot's source, in slot order.
    std::vector<TRgbaPicture> Sources() const;

    // Each picture into its slot, its icon made by the artwork rule, as one change. A slot past the
    // end makes the slots on the way empty cells.
    void PutArtwork(const std::vector<std::pair<int, TRgbaPicture>>& artwork, const TArtworkSettings& settings);
    // The skin becomes these sources, flattened by the artwork rule.
    void SetSources(std::vector<TRgbaPicture> sources, const TArtworkSettings& settings);
    // The one road by which an edit of a slot's artwork comes in (the pixel tools, paste, cut):
    // `edit` changes a copy of the slot's source, and the icon is made from it by the artwork
    // rule, as one change. The slot just past the end starts as a clear picture and is added.
    void EditSource(int slot, const std::function<void(TRgbaPicture&)>& edit, const TArtworkSettings& settings);
    // The two filled slots trade places, icon and source, as one change.
    void SwapSlots(int first, int second);
    // Every icon made anew from its source.
    void Reflatten(const TArtworkSettings& settings);

    // The slots as they stand, and going back to them: only the slots that differ change.
    const TSlotStates& Slots() const { return slots_; }
    void Restore(const TSlotStates& states);

    // Every change calls each handler once, after the icons and the sources both stand.
    int Subscribe(TChangeHandler handler);
    void Unsubscribe(int token);

private:
    // The list changed by a road that knows nothing of sources.
    void Follow(const TChange& change);
    void Splice(int first, int removed, TSlotStates added);
    // The slots the change put in, in place of those it took out, and the notice of it.
    void Take(const TChange& change, TSlotStates added);
    void Notify(const TChange& change);

    TImageList& icons_;
    TSlotStates slots_;
    int listToken_;
    bool splicing_ = false;
    std::map<int, TChangeHandler> observers_;
    int nextToken_ = 0;
};

// The slots [first, last) whose icon or source a change may have changed, given the count after
// it: the ones it put in, and every one behind them when the count changed.
std::pair<int, int> ChangedSlots(const TSkin::TChange& change, int countAfter);

// Slots of these icons and sources, one each a slot.
TSkin::TSlotStates SlotStates(const TImageList::TContents& icons, std::vector<TRgbaPicture> sources);

// Whether the two hold the same pictures, slot for slot.
bool SameSlots(const TSkin::TSlotStates& a, const TSkin::TSlotStates& b);
