/*
 * Keeps a masked icon list and the artwork behind it in step, as a vector of shared, unchanging
 * slot states. Most edits copy that vector, put new states in place of the ones they alter and
 * hand it to Restore, which narrows the change to one run for Splice; SetSources replaces
 * everything through Splice directly. Splice changes the icon list first, then the slots, and only
 * then are the observers told. A change made to the list by others comes in through Follow, which
 * reads the artwork back from the icons' pixels.
 */
#include "skin.h"

#include "assertion.h"

#include "skin_source.h"
#include "skin_strip.h"

#include <algorithm>

namespace {

// The bitmap goes through a list of one, so that the slot holds its icon in the form the real list
// takes in a splice.
std::shared_ptr<const TSkin::TSlotState> SlotOf(const TBitmap& icon, TRgbaPicture source,
                                                std::optional<TRgbaPicture> darkSource = std::nullopt)
{
    TImageList one(icon.Width(), icon.Height());
    one.AddMasked(icon, clFuchsia);
    return std::make_shared<const TSkin::TSlotState>(
        TSkin::TSlotState {one.Contents().front(), std::move(source), std::move(darkSource)});
}

std::shared_ptr<const TSkin::TSlotState> ArtworkSlot(TRgbaPicture source, const TArtworkSettings& settings,
                                                     std::optional<TRgbaPicture> darkSource = std::nullopt)
{
    // The icon has to be made first, as the next line moves the source away.
    const TBitmap icon = IconFromArtwork(source, settings);
    return SlotOf(icon, std::move(source), std::move(darkSource));
}

// States are shared and const, so new dark artwork means a new state with the same icon and
// source; holders of the old one still see it unchanged.
std::shared_ptr<const TSkin::TSlotState> WithDarkSource(const TSkin::TSlotState& slot,
                                                        std::optional<TRgbaPicture> darkSource)
{
    return std::make_shared<const TSkin::TSlotState>(TSkin::TSlotState {slot.icon, slot.source, std::move(darkSource)});
}

// All key colour, whatever the settings: a threshold of 0 would give a transparent picture a face.
std::shared_ptr<const TSkin::TSlotState> EmptySlot(int width, int height)
{
    TBitmap icon;
    icon.SetSize(width, height);
    icon.SetBrushColor(clFuchsia);
    icon.FillRect({0, 0, width, height});
    return SlotOf(icon, TRgbaPicture(width, height));
}

}  // namespace

// The list must outlive the skin, which keeps a reference to it and unsubscribes at the end. Icons
// already in the list are taken in as if they had just been added at slot 0.
TSkin::TSkin(TImageList& icons)
    : icons_(icons), listToken_(icons.Subscribe([this](const TChange& change) { Follow(change); }))
{
    Follow({0, 0, icons.Count()});
}

TSkin::~TSkin()
{
    // The handler holds `this`, so a later change of the list would otherwise call into a
    // destroyed skin.
    icons_.Unsubscribe(listToken_);
}

// A slot out of range raises std::out_of_range. The reference points into the slot's state, so it
// lasts only as long as something still holds that state.
const TRgbaPicture& TSkin::Source(int slot) const
{
    return slots_.at(std::size_t(slot))->source;
}

std::vector<TRgbaPicture> TSkin::Sources() const
{
    std::vector<TRgbaPicture> sources;
    sources.reserve(slots_.size());
    for (const auto& slot : slots_)
        sources.push_back(slot->source);
    return sources;
}

const TRgbaPicture& TSkin::DarkSource(int slot) const
{
    const TSlotState& state = *slots_.at(std::size_t(slot));
    return state.darkSource ? *state.darkSource : state.source;
}

TDarkSources TSkin::DarkSources() const
{
    TDarkSources dark;
    dark.reserve(slots_.size());
    for (const auto& slot : slots_)
        dark.push_back(slot->darkSource);
    return dark;
}

std::vector<TRgbaPicture> TSkin::ToolbarSources(TToolbar toolbar) const
{
    return ToolbarArtwork(Sources(), DarkSources(), toolbar);
}

void TSkin::PutArtwork(const std::vector<std::pair<int, TRgbaPicture>>& artwork, const TArtworkSettings& settings,
                       TToolbar toolbar)
{
    // Copies pointers, not pictures. All the work is done on this copy, so an exception on the way
    // leaves the skin as it was.
    TSlotStates slots = slots_;
    for (const auto& [slot, source] : artwork) {
        // With 3 slots and artwork for slot 5, slots 3, 4 and 5 are added empty and slot 5 is then
        // replaced below. For the dark toolbar it keeps the empty icon and source and gets only
        // dark artwork.
        while (int(slots.size()) <= slot)
            slots.push_back(EmptySlot(icons_.Width(), icons_.Height()));
        auto& state = slots.at(std::size_t(slot));
        if (toolbar == TToolbar::Dark)
            state = WithDarkSource(*state, ArtworkAtIconSize(source));
        else
            state = ArtworkSlot(source, settings, state->darkSource);
    }
    Restore(slots);
}

void TSkin::DropDarkArtwork(int slot)
{
    // Without dark artwork there is nothing to change, so nobody is told.
    if (!HasDarkArtwork(slot))
        return;
    TSlotStates slots = slots_;
    slots.at(std::size_t(slot)) = WithDarkSource(*slots_.at(std::size_t(slot)), std::nullopt);
    Restore(slots);
}

void TSkin::SetSources(std::vector<TRgbaPicture> sources, const TArtworkSettings& settings, TDarkSources darkSources)
{
    // Slots without an entry get no dark artwork; entries past the last source are dropped.
    darkSources.resize(sources.size());
    TSlotStates slots;
    for (std::size_t slot = 0; slot < sources.size(); ++slot)
        slots.push_back(ArtworkSlot(std::move(sources[slot]), settings, std::move(darkSources[slot])));
    // Every state is new, so Restore would find no equal pointers to leave out; the whole list is
    // replaced as one change.
    Splice(0, Count(), std::move(slots));
}

// An edit that leaves the picture as it was does not remake the icon either, even if `settings`
// differ from those it was made with.
void TSkin::EditSource(int slot, const std::function<void(TRgbaPicture&)>& edit, const TArtworkSettings& settings,
                       TToolbar toolbar)
{
    TOVRIN_ASSERT(slot >= 0 && slot <= Count(), "an edit of a filled slot or of the next one");
    const auto shown = [&] { return toolbar == TToolbar::Dark ? DarkSource(slot) : Source(slot); };
    TRgbaPicture source = slot < Count() ? shown() : TRgbaPicture(icons_.Width(), icons_.Height());
    // Works on a copy, so the skin is untouched if `edit` throws.
    edit(source);
    // An edit that changes nothing leaves the slot as it was, without dark artwork of its own too.
    if (slot < Count() && source == shown())
        return;
    PutArtwork({{slot, std::move(source)}}, settings, toolbar);
}

void TSkin::SwapSlots(int first, int second)
{
    TOVRIN_ASSERT(first >= 0 && second >= 0 && first < Count() && second < Count(), "two filled slots");
    TSlotStates slots = slots_;
    // Only pointers trade places. Swapping slots 1 and 4 of six makes Restore splice the run 1 to
    // 4, the unchanged slots between them included; a slot swapped with itself changes nothing.
    std::swap(slots[std::size_t(first)], slots[std::size_t(second)]);
    Restore(slots);
}

void TSkin::Reflatten(const TArtworkSettings& settings)
{
    SetSources(Sources(), settings, DarkSources());
}

void TSkin::Restore(const TSlotStates& slots)
{
    // Only the run between the slots that are the same on both ends changes.
    const std::size_t shorter = std::min(slots.size(), slots_.size());
    // States are compared by pointer, so equal pictures in separately made states count as a
    // change.
    std::size_t head = 0;
    while (head < shorter && slots[head] == slots_[head])
        ++head;
    std::size_t tail = 0;
    // The limit keeps the two ends from overlapping. Going from two slots that share one state to
    // a single one, head is 1 and tail must stay 0, so that one slot is removed; a tail of 1 would
    // count the remaining slot twice.
    while (tail < shorter - head && slots[slots.size() - 1 - tail] == slots_[slots_.size() - 1 - tail])
        ++tail;
    if (head == shorter && slots.size() == slots_.size())
        return;
    Splice(int(head), int(slots_.size() - head - tail),
           TSlotStates(slots.begin() + std::ptrdiff_t(head), slots.end() - std::ptrdiff_t(tail)));
}

void TSkin::Splice(int first, int removed, TSlotStates added)
{
    TImageList::TContents icons;
    icons.reserve(added.size());
    for (const auto& slot : added)
        icons.push_back(slot->icon);
    {
        // The list's own notice of this splice is not a change by another road.
        struct TSplicing {
            // Cleared by the destructor, so that a throwing splice does not leave Follow deaf. It
            // is also cleared before the observers are told, so a list change made by one of them
            // is followed.
            bool& flag;
            ~TSplicing() { flag = false; }
        } splicing {splicing_ = true};
        icons_.Splice(first, removed, std::move(icons));
    }
    // Counted before `added` is moved from.
    const TChange change {first, removed, int(added.size())};
    Take(change, std::move(added));
}

void TSkin::Follow(const TChange& change)
{
    if (splicing_)
        return;
    TSlotStates added;
    // Reads the icons at their new places, so the list must already hold the change. The new
    // states have no dark artwork: a slot replaced this way loses what it had.
    for (int slot = change.first; slot < change.first + change.added; ++slot) {
        const TImageList::TIcon& icon = icons_.Contents()[std::size_t(slot)];
        added.push_back(std::make_shared<const TSlotState>(
            TSlotState {icon, SourceFromIcon(icon, icons_.Width(), icons_.Height()), std::nullopt}));
    }
    Take(change, std::move(added));
}

void TSkin::Take(const TChange& change, TSlotStates added)
{
    const auto at = slots_.begin() + change.first;
    slots_.erase(at, at + change.removed);
    // The position is worked out again because the erase may have invalidated `at`.
    slots_.insert(slots_.begin() + change.first, std::make_move_iterator(added.begin()),
                  std::make_move_iterator(added.end()));
    Notify(change);
}

// Tokens only go up, so a token given back is not handed out again, and the map calls the handlers
// in the order they subscribed.
int TSkin::Subscribe(TChangeHandler handler)
{
    observers_.emplace(nextToken_, std::move(handler));
    return nextToken_++;
}

void TSkin::Unsubscribe(int token)
{
    observers_.erase(token);
}

void TSkin::Notify(const TChange& change)
{
    for (const auto& [token, handler] : observers_)
        handler(change);
}

// Taking 2 of 5 slots out at slot 1 leaves 3, and the result is [1, 5): slots 1 and 2 have moved
// up, 3 and 4 are now empty. Putting 2 in at slot 1 of 5 gives [1, 7).
std::pair<int, int> ChangedSlots(const TSkin::TChange& change, int countAfter)
{
    if (change.removed == change.added)
        return {change.first, change.first + change.added};
    // The slots past the new end are empty now.
    return {change.first, std::max(countAfter, countAfter - change.added + change.removed)};
}

TSkin::TSlotStates SlotStates(const TImageList::TContents& icons, std::vector<TRgbaPicture> sources,
                              TDarkSources darkSources)
{
    TOVRIN_ASSERT(icons.size() == sources.size(), "a source for every icon");
    darkSources.resize(sources.size());
    TSkin::TSlotStates states;
    for (std::size_t slot = 0; slot < icons.size(); ++slot)
        states.push_back(std::make_shared<const TSkin::TSlotState>(
            TSkin::TSlotState {icons[slot], std::move(sources[slot]), std::move(darkSources[slot])}));
    return states;
}

// The same pointer settles a slot without comparing pixels; lists of different lengths are never
// the same.
bool SameSlots(const TSkin::TSlotStates& a, const TSkin::TSlotStates& b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const auto& x, const auto& y) { return x == y || *x == *y; });
}
