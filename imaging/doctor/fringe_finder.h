#pragma once

// The fringe finder: an icon's pixels with the tables both readings fill, grown from the outline.
// fringe_finder.cpp holds the growth and what both readings explain; halo_reading.cpp the rules
// that hold by the halo reading alone. The rule is docs/doctor.md's.

#include "doctor/blend_maths.h"
#include "doctor/fringe.h"
#include "doctor/lines_around.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

// How a pixel is explained as a blend with the key: by an artwork colour nearby, by its own
// decomposition, by a shade of an artwork colour nearby, by what a fringe pixel nearby is a blend
// of, or not at all.
struct TExplanation {
    enum class TKind : std::uint8_t { None, ByArtwork, ByDecomposition, ByShade, ByFringe };
    TKind kind = TKind::None;
    int source = -1;  // ByArtwork: the pixel whose colour it is a blend with; ByFringe: the fringe pixel
    float share = 1;  // ByShade: its alpha

    bool Fringe() const { return kind != TKind::None; }
};

// A pixel's explanations by both readings, found together: the careful one explains no pixel that
// the halo reading does not.
struct TExplanations {
    TExplanation careful, halo;
};

// The finder's tables, kept from icon to icon: the editor and the command line inspect one icon
// after another, and making them anew for each was most of an inspection. Each thread keeps its
// own, passed to it (TIconInspector).
struct TFinderTables {
    std::vector<TColor> colour;
    std::vector<std::uint8_t> kind;  // TFringeFinder's kOpaque or kTransparent, and kOutline
    // The length of the pixel's line from the key, squared: |p − K|², 0 where it lends no line.
    std::vector<std::int32_t> length2;
    std::vector<std::uint8_t> explained;  // TFringeFinder's kExplained and kHaloTried
    std::vector<TExplanations> explanations;  // where explained
    // What a fringe pixel is a blend of by the halo reading, kept from when it was first asked.
    std::vector<TColor> blendColour;
    std::vector<float> blendAlpha;  // and at what alpha
    std::vector<std::uint8_t> blendKnown;
    std::vector<int> depth;
    std::vector<std::size_t> outline;  // in row order
    // Grown to the grid's size and back for each icon: not filled as they grow, for each is
    // written before it is read.
    using TQueue = std::vector<std::size_t, TDefaultInitAllocator<std::size_t>>;
    TQueue pending, seeds;
    std::vector<std::uint8_t> fringe, queued;
    std::vector<std::uint8_t> shadeOf;  // 1 where the halo reading tries a pixel's colour's shades
    std::vector<std::uint8_t> column;  // a row's transparency, each pixel's with the one above and below
    // What the finder found, and where its last icon had fringe: only those need clearing for the
    // next icon of the same size.
    std::vector<TKeyBlend> blends;
    std::vector<std::size_t> blendsSet;
};

// The icon's pixels with a margin of kFringeSearchRadius on every side, so that no look at a
// neighbour needs a bounds check: outside the icon a pixel is neither opaque (it lends no artwork
// colour) nor transparent (it makes no outline).
class TFringeFinder {
public:
    // Most icons are read carefully alone, and each pixel is explained by the halo reading too only
    // once the icon looks as if that reading will follow; `bothAtOnce` explains every pixel by both
    // from the start. The answers are the same either way.
    TFringeFinder(const TBitmap& icon, TFinderTables& tables, bool bothAtOnce = false);

    // Into the tables' blends, which it returns.
    const std::vector<TKeyBlend>& Find();

private:
    using TReading = TExplanation TExplanations::*;
    static constexpr int kMargin = kFringeSearchRadius;
    static constexpr std::uint8_t kOpaque = 1, kTransparent = 2, kOutline = 4;
    // explained_: by both readings, by the halo reading's own rules too, by the careful reading alone.
    static constexpr std::uint8_t kExplained = 1, kHaloTried = 2, kCarefulExplained = 4;
    static constexpr std::int32_t kMinContrast2 = std::int32_t(kFringeMinContrast * kFringeMinContrast);
    static constexpr int kSameColour2 = int(kFringeSameColour * kFringeSameColour);
    static constexpr int kUnchanged2 = int(kFringeUnchanged * kFringeUnchanged);
    // The largest least alpha level of a pixel mostly key colour.
    static constexpr int kMostlyKeyLevel = int(kHaloReading.mostlyKeyAlpha * 255);
    // The largest least alpha level (LeastAlphaLevel) of a pixel that the halo reading grows fringe
    // from wherever it lies: the scan for them passes over the artwork's pixels at a look.
    static constexpr int kSeedLevel = int(std::max(kHaloReading.mostlyKeyAlpha, kHaloGreySeedAlpha) * 255);

    // `table` holding count_ zeros, its storage kept.
    template <typename T> std::vector<T>& Cleared(std::vector<T>& table) const
    {
        table.assign(count_, T {});
        return table;
    }

    std::size_t Index(int x, int y) const
    {
        return std::size_t(y + kMargin) * std::size_t(stride_) + std::size_t(x + kMargin);
    }

    bool Opaque(std::size_t at) const { return kind_[at] & kOpaque; }

    // The neighbours within `radius` in either direction, in row order, by their index, margin
    // included.
    template <int radius, typename Visit> void ForNeighbours(std::size_t at, Visit visit) const
    {
        static_assert(radius == 1 || radius == kFringeSearchRadius);
        for (const std::ptrdiff_t step : radius == 1 ? std::span<const std::ptrdiff_t>(near_) : around_)
            visit(at + std::size_t(step));
    }

    // The neighbours within kFringeSearchRadius for which `marks` holds 1, in row order, as
    // ForNeighbours visits them: `marks` has a byte a pixel, 0 or 1, and kMarksSlack bytes past the
    // grid's end. Each row's five are read at once, for most neighbours of a pixel are unmarked.
    template <typename Visit> void ForMarkedNeighbours(const std::uint8_t* marks, std::size_t at, Visit visit) const
    {
        static_assert(std::endian::native == std::endian::little && kMargin == 2);
        for (std::ptrdiff_t dy = -kMargin; dy <= kMargin; ++dy) {
            const std::size_t first = at + std::size_t(dy * stride_ - kMargin);
            std::uint64_t row;
            std::memcpy(&row, marks + first, sizeof row);
            row &= dy == 0 ? 0x0101000101u : 0x0101010101u;  // the five, the pixel itself left out
            for (; row; row &= row - 1)
                visit(first + std::size_t(std::countr_zero(row) / 8));
        }
    }
    static constexpr std::size_t kMarksSlack = sizeof(std::uint64_t);

    // The steps to the neighbours within `radius`, in row order: worked out once for the icon's
    // stride, since every pixel looked at looks at its neighbours.
    template <std::size_t count> static std::array<std::ptrdiff_t, count> Steps(int radius, int stride)
    {
        std::array<std::ptrdiff_t, count> steps {};
        std::size_t next = 0;
        for (int dy = -radius; dy <= radius; ++dy)
            for (int dx = -radius; dx <= radius; ++dx)
                if (dx != 0 || dy != 0)
                    steps[next++] = std::ptrdiff_t(dy) * stride + dx;
        return steps;
    }

    // Each pixel's steps to the nearest transparent pixel (depth_map.h), measured when first needed.
    const std::vector<int>& Depth();

    // Whether the colour of the pixel goes on into the artwork, further from the transparent pixels,
    // or, `orAlongTheMiddle`, along the middle of a shape where no neighbour lies further in.
    bool ColourGoesOn(std::size_t at, bool orAlongTheMiddle = false);

    // The distance between two colours, squared.
    static int Distance2(TColor colour, TColor other)
    {
        const int red = int(GetRValue(other)) - int(GetRValue(colour)),
                  green = int(GetGValue(other)) - int(GetGValue(colour)),
                  blue = int(GetBValue(other)) - int(GetBValue(colour));
        return red * red + green * green + blue * blue;
    }

    // Whether the two colours lie within kFringeUnchanged of each other: a level or two, as a
    // filter's ringing leaves the inside of a shape.
    static bool Unchanged(TColor colour, TColor other) { return Distance2(colour, other) <= kUnchanged2; }

    // Whether an opaque neighbour of the pixel for which `where` holds lies within kFringeSameColour
    // of it.
    template <typename Where> bool AlikeNeighbour(std::size_t at, Where where) const
    {
        // All eight told without a branch each: which of them are alike follows no pattern.
        const TColor colour = colour_[at];
        bool alike = false;
        ForNeighbours<1>(at, [&](std::size_t next) {
            alike |= bool(int(Opaque(next)) & int(where(next)) & int(Distance2(colour, colour_[next]) <= kSameColour2));
        });
        return alike;
    }

    // By the pixel's own decomposition, for each reading that no blend with artwork explains it by:
    // the careful one, and the halo one too when `both`.
    void ByDecomposition(std::size_t at, TExplanations& explanations, bool both);

    // The pixel's explanations as far as `reading` needs them, found once. Read carefully, far
    // fewer artwork colours fit, and most icons are read carefully alone: the halo reading's
    // explanations are found only when it first asks. A shade of the artwork and a flattened
    // outline explain by the halo reading alone, and a shade is the dearest to look for. The
    // outline comes last: a blend that fits gives a truer alpha.
    const TExplanations& Explain(std::size_t at, TReading reading);

    // Both readings' explanations by artwork and by decomposition, found once.
    const TExplanations& ExplainedByBoth(std::size_t at);

    // The careful explanation by artwork and by decomposition, and the halo one too when `both`.
    void ExplainByArtworkAndDecomposition(std::size_t at, TExplanations& explanations, bool both);

    // The artwork colours within two pixels that may lend the pixel its line, each to `fitLine` in
    // row order, a colour just tried not again: those whose lines SurelyOffLineFromKey rules out
    // told all at once (lines_around.h), or one after another. The first pays where most are ruled
    // out, as in most icons; the second where most lines fit, as in a ring of translucent colour
    // round the artwork: the icon's tries so far choose. The answers are the same either way.
    bool LinesAtALook() const { return 3 * tried_ < 2 * candidates_ + kAtALookFirst; }
    void NoteTries(int tries, int candidates)
    {
        tried_ += tries;
        candidates_ += candidates;
    }
    static constexpr int kAtALookFirst = 16;  // lines tried before the icon's own count chooses
    template <typename MayBlendWith, typename FitLine>
    void FitLinesAtALook(std::size_t at, const TLineAsker& asker, MayBlendWith mayBlendWith, FitLine fitLine);
    template <typename MayBlendWith, typename FitLine>
    void FitLinesOneByOne(std::size_t at, const TLineAsker& asker, MayBlendWith mayBlendWith, FitLine fitLine);

    // By the halo reading, as a blend of the key with a darker or lighter shade of an artwork colour
    // nearby: a translucent rim in a shade of the artwork it frames. The key's largest share of
    // those that fit gives the alpha. The outline is most often no artwork a rim frames, but the
    // rim itself: of its colours only those as opaque as artwork are tried.
    void ByShade(std::size_t at, TExplanations& explanations) const;

    // By the halo reading, as an outline pixel that is not as opaque as artwork, whose colour does
    // not go on and whose plainest colour holds some key: in an icon flattened onto the key colour
    // the outline is its anti-aliased edge, and the colour of an edge is most often found nowhere
    // opaque, as that of a translucent stroke is not. An outline whose plainest colour is opaque,
    // or whose colour goes on, as a pink square's does, is the artwork's.
    void AsFlattenedOutline(std::size_t at, TExplanations& explanations);

    // Whether the pixel is translucent black, white or grey over the key by the halo reading, as
    // such panels and meshes inside flattened artwork are: mostly key colour and black or a grey at
    // its least alpha, or a grey at its plainest at an alpha no more than kHaloGreySeedAlpha that no
    // neighbour repeats. A region of one such colour is pink or purple artwork's own: its middle
    // would look like a mesh, since its colour goes on nowhere from there.
    bool TranslucentBlackOrGrey(std::size_t at) const;

    // Whether the pixel is mostly key colour by the halo reading as a blend with artwork nearby: the
    // thinnest part of a translucent glass or glow walled in by opaque artwork, from which the rest
    // of it is followed.
    bool MostlyKeyBlend(std::size_t at);

    // By the halo reading, as a blend of the key with what a fringe pixel nearby is a blend of, as
    // that was when first asked: a translucent gradient of a colour found opaque nowhere, each
    // pixel a little more opaque than the one outside it. Of several, the one whose line passes
    // nearest explains it.
    bool ByFringe(std::size_t at);

    // What the fringe pixel is a blend of by the halo reading, as it was when first asked, its alpha
    // into blendAlpha: a gradient asks each pixel's blend of the many beyond it.
    TColor BlendColour(std::size_t at);

    // Which pixels are fringe by `reading`, into the fringe table: grown from the outline through
    // explained pixels, and by the halo reading from every translucent black, white or grey pixel
    // and every pixel mostly key as a blend with artwork too, which no chain of blends need join to
    // the outline. By the halo reading a pixel reached is also explained by a fringe pixel nearby.
    void Grow(TReading reading);

    // A blend with a fringe pixel is a blend with what that pixel is a blend of, at the product
    // of the shares; followed a few steps at most, since shares below one make a loop impossible
    // only up to rounding.
    const std::vector<TKeyBlend>& Blends(TReading reading);

    TKeyBlend Blend(TReading reading, std::size_t at) const;

    int width_;
    int height_;
    int stride_;
    std::size_t count_;
    TFinderTables& tables_;
    std::vector<TColor>& colour_;
    std::vector<std::uint8_t>& kind_;
    std::vector<std::int32_t>& length2_;
    std::vector<std::uint8_t>& explained_;
    bool bothAtOnce_ = false;  // explain each pixel by both readings at once, as the halo one will likely ask
    std::int64_t tried_ = 0, candidates_ = 0;  // the lines fitted of those that lend a colour not just tried
    std::int32_t longest2_ = 0;  // the largest length of a line, squared, in the whole icon
    std::array<std::ptrdiff_t, 8> near_ {};  // the steps to the 8 neighbours
    std::array<std::ptrdiff_t, (2 * kMargin + 1) * (2 * kMargin + 1) - 1>
        around_ {};  // and to those within kFringeSearchRadius
    static constexpr int kWindow = 2 * kMargin + 1;
    std::array<std::ptrdiff_t, kWindow * kWindow> window_ {};  // to each cell of that window, the pixel's own too
};

// FindFringe with the tables of the icons before, into them: the answer lasts until the next.
const std::vector<TKeyBlend>& FindFringe(const TBitmap& icon, TFinderTables& tables);
