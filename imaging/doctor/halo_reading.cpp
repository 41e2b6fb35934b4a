#include "doctor/fringe_finder.h"

#include <algorithm>
#include <cmath>
#include <optional>

using namespace key_blend;

void TFringeFinder::ByShade(std::size_t at, TExplanations& explanations) const
{
    const TColor colour = colour_[at];
    const double least = LeastAlpha(colour);
    if (least > 1 - kFringeShadeKeyShare)  // too little key in it for any blend to hold enough
        return;
    // A grey holding key would be tinted by it: one beside coloured artwork is that artwork's own.
    if (Grey(Of(colour)))
        return;
    const TShadeFit shades(colour);
    double keyShare = 0;
    TColor tried = clFuchsia;
    ForMarkedNeighbours(tables_.shadeOf.data(), at, [&](std::size_t from) {
        if (colour_[from] == tried || colour_[from] == colour)
            return;
        tried = colour_[from];
        keyShare = std::max(keyShare, shades.KeyShare(tried));
    });
    if (keyShare > 0)
        explanations.halo = {TExplanation::TKind::ByShade, -1, float(std::max(least, 1 - keyShare))};
}

void TFringeFinder::AsFlattenedOutline(std::size_t at, TExplanations& explanations)
{
    if (!(kind_[at] & kOutline))
        return;
    const double least = LeastAlpha(colour_[at]);
    if (!AsOpaqueAsArtwork(least) && !ColourGoesOn(at) && PlainestAlpha(colour_[at], least) < kMostAlpha)
        explanations.halo = {TExplanation::TKind::ByDecomposition, -1, float(least)};
}

bool TFringeFinder::TranslucentBlackOrGrey(std::size_t at) const
{
    const TColor colour = colour_[at];
    // The least alpha's numerator first, against the largest it may be: most pixels of the
    // artwork end here, undivided.
    if (LeastAlphaLevel(colour) > kSeedLevel)
        return false;
    // Red and blue further apart than a grey's channels at the pixel make no grey or black at any
    // alpha: taking the key out only moves them further apart.
    if (std::abs(int(GetRValue(colour)) - int(GetBValue(colour))) > kFringeGreyness)
        return false;
    const double alpha = LeastAlpha(colour);
    if (alpha <= kHaloReading.mostlyKeyAlpha) {
        const TVector decomposed = DecomposedColour(colour, alpha);
        if (Dark(decomposed) || Grey(decomposed))
            return true;
    }
    return GreyAlphaAtPlainest(colour, alpha) <= kHaloGreySeedAlpha &&
        !AlikeNeighbour(at, [](std::size_t) { return true; });
}

bool TFringeFinder::MostlyKeyBlend(std::size_t at)
{
    // A blend at a share of at most the mostly-key alpha has a least alpha no larger, up to
    // the line's tolerance: most pixels of the artwork end here, before a search.
    constexpr int kLevel = int(kHaloReading.mostlyKeyAlpha * 255);
    static_assert(kLevel <= kSeedLevel);
    if (LeastAlphaLevel(colour_[at]) > kLevel)
        return false;
    const TExplanation& blend = ExplainedByBoth(at).halo;
    return blend.kind == TExplanation::TKind::ByArtwork && blend.share <= kHaloReading.mostlyKeyAlpha;
}

bool TFringeFinder::ByFringe(std::size_t at)
{
    const TVector p = Of(colour_[at]);
    const TVector offset = p - kKey;
    const double offset2 = Dot(offset, offset);
    if (offset2 < kMinContrast2)  // near the key it is a blend of nearly anything, as pink artwork is
        return false;
    // A translucent gradient's steps are blends each a share apart; one whose colour goes on
    // inwards is a gradient drawn in the artwork.
    if (ColourGoesOn(at))
        return false;
    const TLevels levels = LevelsFromKey(colour_[at]);
    const int levels2 = Dot(levels, levels);
    TExplanation nearest;
    double nearestOffLine2 = 0;
    // A colour just tried explains no better a second time, and its own colour at a share of 1
    // not at all: a fringe pixel is most often a blend with the artwork the pixel belongs to. A
    // fringe pixel of the pixel's own colour, to a level or two, is no step of a gradient.
    TColor tried = colour_[at];
    ForMarkedNeighbours(tables_.fringe.data(), at, [&](std::size_t from) {
        if (Unchanged(colour_[at], colour_[from]))
            return;
        const TColor blendOf = BlendColour(from);
        if (blendOf == tried)
            return;
        const TVector colour = Of(blendOf), line = colour - kKey;
        const double length2 = Dot(line, line);
        // Each step of a gradient holds more of its colour than the one it follows: as much or
        // less, the pixel is the artwork that a filter's ringing at its edge leads into.
        if (length2 >= kMinContrast2 && Dot(offset, line) <= double(tables_.blendAlpha[from]) * length2)
            return;
        tried = blendOf;
        if (length2 < kMinContrast2 || SurelyOffLineFromKey(levels, levels2, LevelsFromKey(blendOf), int(length2)))
            return;
        const std::optional<TLineFit> fit = OnLineFromKey(offset, offset2, line, length2);
        if (!fit || (nearest.Fringe() && fit->offLine2 >= nearestOffLine2) || Shading(p, colour, fit->offLine2))
            return;
        nearest = {TExplanation::TKind::ByFringe, int(from), float(fit->share)};
        nearestOffLine2 = fit->offLine2;
    });
    if (!nearest.Fringe())
        return false;
    tables_.explanations[at].halo = nearest;
    return true;
}

TColor TFringeFinder::BlendColour(std::size_t at)
{
    if (!tables_.blendKnown[at]) {
        tables_.blendKnown[at] = 1;
        const TKeyBlend blend = Blend(&TExplanations::halo, at);
        tables_.blendColour[at] = blend.artwork;
        tables_.blendAlpha[at] = float(blend.alpha);
    }
    return tables_.blendColour[at];
}
