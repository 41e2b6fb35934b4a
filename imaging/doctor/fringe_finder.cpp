#include "doctor/fringe_finder.h"

#include "doctor/depth_map.h"

#include <algorithm>
#include <cmath>
#include <optional>

using namespace key_blend;

TFringeFinder::TFringeFinder(const TBitmap& icon, TFinderTables& tables, bool bothAtOnce)
    : width_(icon.Width()), height_(icon.Height()), stride_(width_ + 2 * kMargin),
      count_(std::size_t(stride_) * std::size_t(height_ + 2 * kMargin)), tables_(tables),
      colour_(Cleared(tables.colour)), kind_(Cleared(tables.kind)), length2_(Cleared(tables.length2)),
      explained_(Cleared(tables.explained))
{
    near_ = Steps<8>(1, stride_);
    around_ = Steps<(2 * kMargin + 1) * (2 * kMargin + 1) - 1>(kMargin, stride_);
    for (std::size_t cell = 0; cell < window_.size(); ++cell)
        window_[cell] = (std::ptrdiff_t(cell) / kWindow - kMargin) * stride_ + std::ptrdiff_t(cell) % kWindow - kMargin;
    tables.explanations.resize(count_);
    tables.blendColour.resize(count_);
    tables.blendAlpha.resize(count_);
    tables.depth.clear();
    tables.outline.clear();
    // Each loop does one thing over a row, through pointers and sizes of its own: a store of a
    // byte might otherwise change any table's address or size, for all the compiler knows.
    const int width = width_, stride = stride_;
    for (int y = 0; y < height_; ++y) {
        const TColor* row = icon.ScanLine(y);
        TColor* colour = colour_.data() + Index(0, y);
        std::uint8_t* kind = kind_.data() + Index(0, y);
        std::int32_t* length2 = length2_.data() + Index(0, y);
        std::copy(row, row + width, colour);
        for (int x = 0; x < width; ++x)
            kind[x] = row[x] == clFuchsia ? kTransparent : kOpaque;
        for (int x = 0; x < width; ++x) {
            const std::int32_t red = std::int32_t(row[x] & 0xFF) - 255, green = std::int32_t(row[x] >> 8 & 0xFF),
                               blue = std::int32_t(row[x] >> 16 & 0xFF) - 255;
            const std::int32_t squared = red * red + green * green + blue * blue;
            // A colour near the key lends no line: a blend with it cannot be told apart.
            length2[x] = squared >= kMinContrast2 ? squared : 0;
        }
        for (int x = 0; x < width; ++x)
            longest2_ = std::max(longest2_, length2[x]);
    }
    // The outline: opaque pixels with a transparent one among their 8 neighbours.
    std::size_t mostlyKeyOutline = 0;
    tables.column.resize(std::size_t(stride));
    std::uint8_t* column = tables.column.data();
    for (int y = 0; y < height_; ++y) {
        const std::uint8_t* here = kind_.data() + Index(0, y) - kMargin;
        const std::uint8_t* above = here - stride;
        const std::uint8_t* below = here + stride;
        for (int x = 0; x < stride; ++x)
            column[x] = above[x] | here[x] | below[x];
        for (int x = kMargin; x < kMargin + width; ++x)
            if ((here[x] & kOpaque) && ((column[x - 1] | column[x] | column[x + 1]) & kTransparent)) {
                tables.outline.push_back(Index(x - kMargin, y));
                kind_[Index(x - kMargin, y)] |= kOutline;
                mostlyKeyOutline += LeastAlphaLevel(colour_[Index(x - kMargin, y)]) <= kMostlyKeyLevel;
            }
    }
    // An icon whose outline is a tenth mostly key colour was most likely flattened onto the key.
    bothAtOnce_ = bothAtOnce ||
        (mostlyKeyOutline > 0 && double(mostlyKeyOutline) >= kHaloOutlineShare * double(tables.outline.size()));
}

const std::vector<TKeyBlend>& TFringeFinder::Find()
{
    Grow(&TExplanations::careful);
    const std::vector<std::size_t>& outline = tables_.outline;
    std::size_t fringeOutline = 0;
    for (const std::size_t at : outline)
        fringeOutline += tables_.fringe[at];
    if (outline.empty() || double(fringeOutline) < kHaloOutlineShare * double(outline.size()))
        return Blends(&TExplanations::careful);
    Grow(&TExplanations::halo);
    return Blends(&TExplanations::halo);
}

const std::vector<int>& TFringeFinder::Depth()
{
    std::vector<int>& depth = tables_.depth;
    if (!depth.empty())
        return depth;
    depth.resize(count_);
    for (std::size_t at = 0; at < count_; ++at)
        depth[at] = (kind_[at] & kTransparent) ? 0 : kFarDepth;
    MeasureChessboardDepth(depth, Index(0, 0), width_, height_, stride_);
    return depth;
}

bool TFringeFinder::ColourGoesOn(std::size_t at, bool orAlongTheMiddle)
{
    // An outline pixel is a step from the transparent pixels, and a neighbour further is one off
    // the outline: most pixels asked about need no measure of the whole icon.
    if (kind_[at] & kOutline)
        return AlikeNeighbour(at, [&](std::size_t next) { return !(kind_[next] & kOutline); });
    const std::vector<int>& depth = Depth();
    if (AlikeNeighbour(at, [&](std::size_t next) { return depth[next] > depth[at]; }))
        return true;
    if (!orAlongTheMiddle)
        return false;
    bool deepest = true;
    ForNeighbours<1>(at, [&](std::size_t next) { deepest = deepest && depth[next] <= depth[at]; });
    return deepest && AlikeNeighbour(at, [&](std::size_t next) { return depth[next] == depth[at]; });
}

void TFringeFinder::ByDecomposition(std::size_t at, TExplanations& explanations, bool both)
{
    static_assert(kCarefulReading.mostlyKeyAlpha <= kHaloReading.mostlyKeyAlpha &&
                  kCarefulReading.greyAlpha <= kHaloReading.greyAlpha &&
                  kCarefulReading.shadowAlpha <= kHaloReading.shadowAlpha);
    const TFringeReading& loosest = both ? kHaloReading : kCarefulReading;
    if (explanations.careful.Fringe() && (!both || explanations.halo.Fringe()))
        return;  // each reading asked for explains it by a blend with artwork already
    const TColor colour = colour_[at];
    const double alpha = LeastAlpha(colour);
    if (AsOpaqueAsArtwork(alpha, loosest))
        return;  // most pixels inside the artwork end here
    const TVector decomposed = DecomposedColour(colour, alpha);
    const bool dark = Dark(decomposed);
    const bool greyAtLeast = Grey(decomposed);
    // The plainest colour's alpha is no less than the least: it is sought only where it may count.
    const double plain = !greyAtLeast && alpha <= loosest.greyAlpha ? GreyAlphaAtPlainest(colour, alpha) : 2;
    int goesOn = -1, goesOnAlong = -1;  // not yet asked
    auto goesOnInwards = [&] {
        if (goesOn < 0)
            goesOn = ColourGoesOn(at, false);
        return goesOn == 1;
    };
    auto explains = [&](const TFringeReading& reading) {
        // Read carefully, a dark colour that goes on inwards is drawn, as dark magenta artwork is.
        if (dark && alpha <= reading.shadowAlpha && (&reading == &kHaloReading || !goesOnInwards()))
            return true;
        if (greyAtLeast && alpha <= reading.greyAlpha)
            return true;
        if (plain <= reading.greyAlpha)
            return !goesOnInwards();
        if (alpha > reading.mostlyKeyAlpha)
            return false;
        if (goesOnAlong < 0)
            goesOnAlong = ColourGoesOn(at, true);
        return !goesOnAlong;
    };
    const TExplanation own {TExplanation::TKind::ByDecomposition, -1, float(alpha)};
    if (!explanations.careful.Fringe() && explains(kCarefulReading))
        explanations.careful = own;
    if (both && !explanations.halo.Fringe() && explains(kHaloReading))
        explanations.halo = own;
}

const TExplanations& TFringeFinder::Explain(std::size_t at, TReading reading)
{
    TExplanations& explanations = tables_.explanations[at];
    if (reading == &TExplanations::careful && !bothAtOnce_) {
        if (!(explained_[at] & (kExplained | kCarefulExplained))) {
            explained_[at] |= kCarefulExplained;
            ExplainByArtworkAndDecomposition(at, explanations, false);
        }
        return explanations;
    }
    ExplainedByBoth(at);
    if (reading == &TExplanations::halo && !(explained_[at] & kHaloTried)) {
        explained_[at] |= kHaloTried;
        if (!explanations.halo.Fringe())
            ByShade(at, explanations);
        if (!explanations.halo.Fringe())
            AsFlattenedOutline(at, explanations);
    }
    return explanations;
}

const TExplanations& TFringeFinder::ExplainedByBoth(std::size_t at)
{
    TExplanations& explanations = tables_.explanations[at];
    if (!(explained_[at] & kExplained)) {
        explained_[at] |= kExplained;
        ExplainByArtworkAndDecomposition(at, explanations, true);
    }
    return explanations;
}

void TFringeFinder::ExplainByArtworkAndDecomposition(std::size_t at, TExplanations& explanations, bool both)
{
    explanations = {};
    const TColor colour = colour_[at];
    const TVector p = Of(colour);
    const TVector offset = p - kKey;
    const double offset2 = Dot(offset, offset);
    const TLevels levels = LevelsFromKey(colour);
    const int levels2 = Dot(levels, levels);
    // The largest share of the readings asked for. Read carefully alone, far fewer colours fit; the
    // bound then holds a margin far above the rounding of a fit's share.
    const double maximumShare = both ? kHaloReading.maximumShare : kCarefulReading.maximumShare + 1e-4;
    // The artwork colour whose line passes nearest, for each reading's largest share.
    double nearestCareful = 0, nearestHalo = 0;
    // No artwork colour explains a pixel as far from the key as the farthest of them, or nearly:
    // its share would be too large. Most pixels inside the artwork are ruled out so: by the
    // farthest colour of the whole icon in flat artwork, else at a look at each neighbour's line.
    auto mayBlendWith = [&](std::int32_t longest2) {
        return offset2 < maximumShare * maximumShare * double(longest2) + kFringeLineTolerance * kFringeLineTolerance;
    };
    // The fit of an artwork colour nearby that may lend the line; the nearest line is kept, the
    // first of equals. Inlined into both roads below: a call for each fit costs more than most.
    auto fitLine = [&](std::size_t from) __attribute__((always_inline))
    {
        const TColor tried = colour_[from];
        const std::optional<TLineFit> fit =
            OnLineFromKey(offset, offset2, Of(tried) - kKey, double(length2_[from]), kind_[at] & kOutline);
        if (!fit)
            return;
        const auto [share, offLine2] = *fit;
        // Mostly artwork, a blend lies on the outside of the colour it is a blend with: a colour
        // nearer the transparent pixels than the pixel is a filter's ringing at the shape's edge.
        if (share > kHaloReading.mostlyKeyAlpha && Depth()[from] < Depth()[at])
            return;
        const bool careful = share < kCarefulReading.maximumShare;
        const bool nearerHalo = both && (explanations.halo.source < 0 || offLine2 < nearestHalo);
        const bool nearerCareful = careful && (explanations.careful.source < 0 || offLine2 < nearestCareful);
        if (!(nearerHalo || nearerCareful) || Shading(p, Of(tried), offLine2))
            return;
        const TExplanation blend {TExplanation::TKind::ByArtwork, int(from), float(share)};
        if (nearerHalo) {
            explanations.halo = blend;
            nearestHalo = offLine2;
        }
        if (nearerCareful) {
            explanations.careful = blend;
            nearestCareful = offLine2;
        }
    };
    if (mayBlendWith(longest2_)) {
        if (LinesAtALook())
            FitLinesAtALook(at, {levels, levels2, maximumShare}, mayBlendWith, fitLine);
        else
            FitLinesOneByOne(at, {levels, levels2, maximumShare}, mayBlendWith, fitLine);
    }
    // A line of one colour that runs inwards is drawn, not blended, in an icon that is clean; and
    // in a flattened one, mostly artwork, it is a shape's flat inside beside the brighter ring a
    // filter leaves at its edge.
    const bool careful = explanations.careful.kind == TExplanation::TKind::ByArtwork;
    const bool flatInside = !(kind_[at] & kOutline) && explanations.halo.kind == TExplanation::TKind::ByArtwork &&
        explanations.halo.share > kFringeRingingShare;
    if ((careful || flatInside) && ColourGoesOn(at)) {
        if (careful)
            explanations.careful = {};
        if (flatInside)
            explanations.halo = {};
    }
    ByDecomposition(at, explanations, both);
}

template <typename MayBlendWith, typename FitLine>
void TFringeFinder::FitLinesAtALook(std::size_t at, const TLineAsker& asker, MayBlendWith mayBlendWith, FitLine fitLine)
{
    TWindowLines window({colour_.data(), length2_.data(), stride_}, at);
    if (!mayBlendWith(window.Longest2()))
        return;
    const TLinesAround lines = window.Lines(asker);
    NoteTries(std::popcount(lines.tries), std::popcount(lines.candidates));
    for (std::uint32_t tries = lines.tries; tries; tries &= tries - 1) {
        const int cell = std::countr_zero(tries);
        const std::size_t from = at + std::size_t(window_[std::size_t(cell)]);
        if ((lines.onTheLine >> cell & 1) ||
            !SurelyOffLineFromKey(asker.offset, asker.offset2, LevelsFromKey(colour_[from]), length2_[from],
                                  asker.maximumShare))
            fitLine(from);
    }
}

template <typename MayBlendWith, typename FitLine>
void TFringeFinder::FitLinesOneByOne(std::size_t at, const TLineAsker& asker, MayBlendWith mayBlendWith,
                                     FitLine fitLine)
{
    std::int32_t longest2 = 0;
    ForNeighbours<kFringeSearchRadius>(at, [&](std::size_t from) { longest2 = std::max(longest2, length2_[from]); });
    if (!mayBlendWith(longest2))
        return;
    // A colour just tried explains no better a second time; in flat artwork most neighbours repeat.
    TColor tried = clFuchsia;
    int candidates = 0, tries = 0;
    ForNeighbours<kFringeSearchRadius>(at, [&](std::size_t from) {
        if (length2_[from] == 0 || colour_[from] == tried)  // not opaque, too near the key, or tried
            return;
        tried = colour_[from];
        ++candidates;
        if (SurelyOffLineFromKey(asker.offset, asker.offset2, LevelsFromKey(tried), length2_[from], asker.maximumShare))
            return;
        ++tries;
        fitLine(from);
    });
    NoteTries(tries, candidates);
}

void TFringeFinder::Grow(TReading reading)
{
    std::vector<std::uint8_t>& fringe = tables_.fringe;
    fringe.assign(count_ + kMarksSlack, 0);  // ByFringe reads its rows a word at a time
    std::vector<std::uint8_t>& queued = Cleared(tables_.queued);
    for (const std::size_t at : tables_.outline)
        queued[at] = 1;
    TFinderTables::TQueue& pending = tables_.pending;
    pending.assign(tables_.outline.begin(), tables_.outline.end());
    if (reading == &TExplanations::halo) {
        Cleared(tables_.blendKnown);
        // The pixels that may be seeds first, off the outline (all queued) and without a branch
        // each, for most are the artwork's, in no pattern: then the rules, on those alone. On the
        // way, the colours ByShade tries: those that lend a line, of the outline those as opaque as
        // artwork alone.
        std::vector<std::uint8_t>& shadeOf = tables_.shadeOf;
        shadeOf.assign(count_ + kMarksSlack, 0);
        TFinderTables::TQueue& seeds = tables_.seeds;
        seeds.resize(count_);
        // Through pointers of its own, as the constructor's loops: a store of a byte might otherwise
        // change any table's address, for all the compiler knows.
        const std::int32_t* length2 = length2_.data();
        const std::uint8_t* kind = kind_.data();
        const TColor* colour = colour_.data();
        std::uint8_t* shadeFrom = shadeOf.data();
        std::size_t* seed = seeds.data();
        std::size_t candidates = 0;
        for (int y = 0; y < height_; ++y)
            for (std::size_t at = Index(0, y), end = at + std::size_t(width_); at < end; ++at) {
                shadeFrom[at] = length2[at] != 0;
                seed[candidates] = at;
                candidates += kind[at] == kOpaque && LeastAlphaLevelAtMost<kSeedLevel>(colour[at]);
            }
        for (const std::size_t at : tables_.outline)
            shadeOf[at] = shadeOf[at] && AsOpaqueAsArtwork(LeastAlpha(colour_[at]));
        for (std::size_t next = 0; next < candidates; ++next) {
            const std::size_t at = seeds[next];
            if (TranslucentBlackOrGrey(at) || MostlyKeyBlend(at)) {
                queued[at] = 1;
                pending.push_back(at);
            }
        }
    }
    // The outline comes first, and once enough of it is fringe by the careful reading for the halo
    // reading to follow (Find), each pixel is explained by both readings at once.
    const std::size_t outline = tables_.outline.size();
    std::size_t fringeOutline = 0;
    // Each pixel is queued once at most, so the queue never outgrows the grid.
    std::size_t queuedCount = pending.size();
    pending.resize(count_);
    std::size_t* queue = pending.data();
    std::uint8_t* queuedAt = queued.data();
    const std::uint8_t* kind = kind_.data();
    for (std::size_t next = 0; next < queuedCount; ++next) {
        const std::size_t at = queue[next];
        if (!(Explain(at, reading).*reading).Fringe() && !(reading == &TExplanations::halo && ByFringe(at)))
            continue;
        fringe[at] = 1;
        if (next < outline && reading == &TExplanations::careful)
            bothAtOnce_ = bothAtOnce_ || double(++fringeOutline) >= kHaloOutlineShare * double(outline);
        // The opaque neighbours not yet queued, without a branch each: which are follows no pattern.
        for (const std::ptrdiff_t step : near_) {
            const std::size_t neighbour = at + std::size_t(step);
            const std::uint8_t take = kind[neighbour] & kOpaque & ~queuedAt[neighbour];
            queuedAt[neighbour] |= take;
            queue[queuedCount] = neighbour;
            queuedCount += take;
        }
    }
    pending.resize(queuedCount);
}

const std::vector<TKeyBlend>& TFringeFinder::Blends(TReading reading)
{
    std::vector<TKeyBlend>& blends = tables_.blends;
    std::vector<std::size_t>& set = tables_.blendsSet;
    const std::size_t pixels = std::size_t(width_) * std::size_t(height_);
    if (blends.size() != pixels)
        blends.assign(pixels, TKeyBlend {});
    else
        for (const std::size_t at : set)
            blends[at] = TKeyBlend {};
    set.clear();
    // Every fringe pixel was explained on the way, and so is among those Grow took up.
    for (const std::size_t at : tables_.pending)
        if (tables_.fringe[at]) {
            const std::size_t x = at % std::size_t(stride_) - kMargin, y = at / std::size_t(stride_) - kMargin;
            set.push_back(y * std::size_t(width_) + x);
            blends[set.back()] = Blend(reading, at);
        }
    return blends;
}

TKeyBlend TFringeFinder::Blend(TReading reading, std::size_t at) const
{
    constexpr int kMostSteps = 16;
    const std::vector<std::uint8_t>& fringe = tables_.fringe;
    double alpha = 1;
    std::size_t from = at;
    TColor artwork = colour_[from];
    for (int step = 0; step < kMostSteps && fringe[from]; ++step) {
        const TExplanation& explanation = tables_.explanations[from].*reading;
        if (explanation.kind == TExplanation::TKind::ByFringe) {
            alpha *= explanation.share;
            artwork = tables_.blendColour[std::size_t(explanation.source)];
            break;
        }
        if (explanation.kind != TExplanation::TKind::ByArtwork) {
            // A blend of its own colour with the key: at the alpha its shade fit found, or at
            // its plainest colour's.
            const double own = explanation.kind == TExplanation::TKind::ByShade
                ? explanation.share
                : PlainestAlpha(colour_[from], explanation.share);
            alpha *= own;
            artwork = Rounded(DecomposedColour(colour_[from], own));
            break;
        }
        alpha *= explanation.share;
        from = std::size_t(explanation.source);
        artwork = colour_[from];
    }
    return {true, artwork, std::clamp(alpha, 1.0 / 255, 1.0)};
}

const std::vector<TKeyBlend>& FindFringe(const TBitmap& icon, TFinderTables& tables)
{
    return TFringeFinder(icon, tables).Find();
}

std::vector<TKeyBlend> FindFringe(const TBitmap& icon)
{
    TFinderTables tables;
    FindFringe(icon, tables);
    return std::move(tables.blends);
}
