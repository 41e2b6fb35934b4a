#pragma once

#include "artwork_icon.h"
#include "image_list.h"
#include "rgba_picture.h"
#include "skin_source.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

// The skin as a list of slots: each slot's icon, which the masked list keeps and shows, and the
// artwork the icon was made from, its source. An icon and its source change together, by the
// operations here or by a change of the list itself (a BMP icon, a Load, a mend of the icon's
// pixels: then the source is what the new icon's pixels say). A slot may also carry artwork of its
// own for the dark toolbar, which its icon never shows; without it the dark toolbar shows the
// source. Each change is told once, naming the slots it changed.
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
        // The slot's own artwork for the dark toolbar, 32 × 32 RGBA as the source is.
        std::optional<TRgbaPicture> darkSource;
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
    bool HasDarkArtwork(int slot) const { return slots_.at(std::size_t(slot))->darkSource.has_value(); }
    // What the slot shows on the dark toolbar: its own dark artwork, else its source.
    const TRgbaPicture& DarkSource(int slot) const;
    // Every slot's own dark artwork, where it has some, in slot order.
    TDarkSources DarkSources() const;
    // Every slot's artwork for that toolbar, in slot order.
    std::vector<TRgbaPicture> ToolbarSources(TToolbar toolbar) const;

    // Each picture into its slot as the artwork for `toolbar`, as one change: for the light one
    // the slot's source, its icon made by the artwork rule (its dark artwork stays); for the dark
    // one its own dark artwork (its icon stays). A slot past the end makes the slots on the way
    // empty cells.
    void PutArtwork(const std::vector<std::pair<int, TRgbaPicture>>& artwork, const TArtworkSettings& settings,
                    TToolbar toolbar = TToolbar::Light);
    // The slot goes back to showing its source on the dark toolbar.
    void DropDarkArtwork(int slot);
    // The skin becomes these sources, flattened by the artwork rule, with this dark artwork (empty,
    // or one entry a slot).
    void SetSources(std::vector<TRgbaPicture> sources, const TArtworkSettings& settings, TDarkSources darkSources = {});
    // The one road by which an edit of a slot's artwork comes in (the pixel tools, paste, cut):
    // `edit` changes a copy of the slot's artwork for `toolbar`, which goes back by PutArtwork, as
    // one change; on the dark toolbar that starts from what the slot shows there. The slot just
    // past the end starts as a clear picture and is added.
    void EditSource(int slot, const std::function<void(TRgbaPicture&)>& edit, const TArtworkSettings& settings,
                    TToolbar toolbar = TToolbar::Light);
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

// Slots of these icons, sources and dark artwork (empty, or one entry a slot), one each a slot.
TSkin::TSlotStates SlotStates(const TImageList::TContents& icons, std::vector<TRgbaPicture> sources,
                              TDarkSources darkSources = {});

// Whether the two hold the same pictures, slot for slot.
bool SameSlots(const TSkin::TSlotStates& a, const TSkin::TSlotStates& b);
