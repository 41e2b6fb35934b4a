/*
 * Keeps one source picture a slot by comparing icons, since the list itself tells only that it
 * changed. A command calls Expect before it changes the list; Follow, subscribed to the list, then
 * pairs each icon with an expected source, a kept one or one made from its pixels, in that order.
 */
#include "slot_sources.h"

#include "assertion.h"
#include "skin_source.h"
#include "skin_strip.h"

#include <utility>

namespace {

// Passing the picture through a one-icon list gives it the form the slot list holds, so that Find
// can compare the two.
TImageList::TIcon MaskedIcon(const TBitmap& icon)
{
    TImageList one(kIconSize, kIconSize);
    one.AddMasked(icon, clFuchsia);
    return one.Contents().front();
}

// The index of `icon` in `icons`, trying `preferred` first; -1 when it is not there.
int Find(const TImageList::TContents& icons, const TImageList::TIcon& icon, std::size_t preferred)
{
    // Where slots 0 and 2 hold equal icons, this keeps slot 2 from being given slot 0's source.
    if (preferred < icons.size() && icons[preferred] == icon)
        return int(preferred);
    for (std::size_t at = 0; at < icons.size(); ++at)
        if (icons[at] == icon)
            return int(at);
    return -1;
}

}  // namespace

TSlotSources::TSlotSources(TImageList& icons) : icons_(icons), token_(icons.Subscribe([this] { Follow(); }))
{
    // The list may already hold icons; with nothing matched yet, their sources come from their
    // pixels.
    Follow();
}

TSlotSources::~TSlotSources()
{
    icons_.Unsubscribe(token_);
}

void TSlotSources::Expect(const TBitmap& icon, TRgbaPicture source)
{
    expectedIcons_.push_back(MaskedIcon(icon));
    expectedSources_.push_back(std::move(source));
}

void TSlotSources::Restore(std::vector<TRgbaPicture> sources)
{
    TOVRIN_ASSERT(int(sources.size()) == icons_.Count(), "a source for every slot");
    matched_ = icons_.Contents();
    sources_ = std::move(sources);
}

void TSlotSources::Reflatten(const TArtworkSettings& settings)
{
    // Passed by value, so Follow can replace sources_ without touching the pictures being
    // flattened.
    SetSources(sources_, settings);
}

void TSlotSources::SetSources(std::vector<TRgbaPicture> sources, const TArtworkSettings& settings)
{
    TImageList flattened(icons_.Width(), icons_.Height());
    for (const TRgbaPicture& source : sources) {
        const TBitmap icon = IconFromArtwork(source, settings);
        flattened.ReplaceMasked(flattened.Count(), icon, clFuchsia);
        Expect(icon, source);
    }
    // Each Expect must come before this change, as Follow forgets them all when it ends.
    icons_.SetContents(flattened.Contents());
}

void TSlotSources::Follow()
{
    const TImageList::TContents& icons = icons_.Contents();
    // Built aside because kept icons still look up their old index in sources_.
    std::vector<TRgbaPicture> sources;
    sources.reserve(icons.size());
    for (std::size_t slot = 0; slot < icons.size(); ++slot) {
        // What a command said it put there comes first: an icon the same as before may now stand
        // for other artwork.
        if (const int expected = Find(expectedIcons_, icons[slot], slot); expected >= 0)
            sources.push_back(expectedSources_[std::size_t(expected)]);
        else if (const int kept = Find(matched_, icons[slot], slot); kept >= 0)
            sources.push_back(sources_[std::size_t(kept)]);
        else
            sources.push_back(SourceFromIcon(icons[slot], icons_.Width(), icons_.Height()));
    }
    matched_ = icons;
    sources_ = std::move(sources);
    expectedIcons_.clear();
    expectedSources_.clear();
}
