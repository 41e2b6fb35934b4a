#include "fringe.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <optional>
#include <span>

namespace {

struct TVector {
    double red = 0, green = 0, blue = 0;
};

TVector Of(TColor color)
{
    return {double(GetRValue(color)), double(GetGValue(color)), double(GetBValue(color))};
}
TVector operator-(const TVector& a, const TVector& b)
{
    return {a.red - b.red, a.green - b.green, a.blue - b.blue};
}
TVector operator+(const TVector& a, const TVector& b)
{
    return {a.red + b.red, a.green + b.green, a.blue + b.blue};
}
TVector operator*(const TVector& a, double scale)
{
    return {a.red * scale, a.green * scale, a.blue * scale};
}
double Dot(const TVector& a, const TVector& b)
{
    return a.red * b.red + a.green * b.green + a.blue * b.blue;
}

const TVector kKey = Of(clFuchsia);
const TVector kBlack {0, 0, 0};
const TVector kWhite {255, 255, 255};

// The point of triangle abc nearest p, by regions of the triangle's edges and corners.
TVector NearestOnTriangle(const TVector& p, const TVector& a, const TVector& b, const TVector& c)
{
    const TVector ab = b - a, ac = c - a, ap = p - a;
    const double d1 = Dot(ab, ap), d2 = Dot(ac, ap);
    if (d1 <= 0 && d2 <= 0)
        return a;
    const TVector bp = p - b;
    const double d3 = Dot(ab, bp), d4 = Dot(ac, bp);
    if (d3 >= 0 && d4 <= d3)
        return b;
    const double vc = d1 * d4 - d3 * d2;
    if (vc <= 0 && d1 >= 0 && d3 <= 0)
        return a + ab * (d1 / (d1 - d3));
    const TVector cp = p - c;
    const double d5 = Dot(ab, cp), d6 = Dot(ac, cp);
    if (d6 >= 0 && d5 <= d6)
        return c;
    const double vb = d5 * d2 - d1 * d6;
    if (vb <= 0 && d2 >= 0 && d6 <= 0)
        return a + ac * (d2 / (d2 - d6));
    const double va = d3 * d6 - d5 * d4;
    if (va <= 0 && d4 - d3 >= 0 && d5 - d6 >= 0)
        return b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
    const double scale = 1 / (va + vb + vc);
    return a + ab * (vb * scale) + ac * (vc * scale);
}

// The distance from p to the nearest shade of `artwork`, squared.
double DistanceToShades2(const TVector& p, const TVector& artwork)
{
    const TVector away = p - NearestOnTriangle(p, artwork, kBlack, kWhite);
    return Dot(away, away);
}

// Within kFringeShadowDarkness of black in every channel: a shadow's colour.
bool Dark(const TVector& colour)
{
    return std::max({colour.red, colour.green, colour.blue}) <= kFringeShadowDarkness;
}

// Its channels within kFringeGreyness of each other.
bool Grey(const TVector& colour)
{
    return std::max({colour.red, colour.green, colour.blue}) - std::min({colour.red, colour.green, colour.blue}) <=
        kFringeGreyness;
}

// How p fits the line from the key K to an artwork colour A: A's share of p, and p's distance
// from that line, squared.
struct TLineFit {
    double share;
    double offLine2;
};

// p as a blend with A by its line from the key: `offset` is p − K, `line` A − K, and the share
// lies below the halo reading's largest; p lies within kFringeLineTolerance of the line, and within
// kFringeLineSlope times its distance from A along it. Nothing where p is no such blend.
std::optional<TLineFit> OnLineFromKey(const TVector& offset, double offset2, const TVector& line, double length2)
{
    const double share = Dot(offset, line) * (1 / length2);
    if (share < 0 || share >= kHaloReading.maximumShare)
        return std::nullopt;
    const double offLine2 = std::max(0.0, offset2 - share * share * length2);
    const double slope = kFringeLineSlope * (1 - share);
    if (offLine2 > kFringeLineTolerance * kFringeLineTolerance || offLine2 > slope * slope * length2)
        return std::nullopt;
    return TLineFit {share, offLine2};
}

// Whether p, `offLine2` from the line to A, lies nearer a lighter, darker or greyer A than that
// line by kFringeShadeRatio: it is shading then, not a blend with the key.
bool Shading(const TVector& p, const TVector& artwork, double offLine2)
{
    return offLine2 > kFringeShadeRatio * kFringeShadeRatio * DistanceToShades2(p, artwork);
}

// The least alpha's numerator, 0 to 255: compared with a level, it rules a pixel out undivided.
int LeastAlphaLevel(TColor p)
{
    return std::max({int(GetGValue(p)), 255 - GetRValue(p), 255 - GetBValue(p)});
}

double LeastAlpha(TColor p)
{
    return LeastAlphaLevel(p) / 255.0;
}

// As opaque as artwork: no reading explains a pixel by its decomposition at so high a least alpha.
bool AsOpaqueAsArtwork(double leastAlpha)
{
    return leastAlpha > std::max({kFringeShadowAlpha, kHaloReading.mostlyKeyAlpha, kHaloReading.greyAlpha});
}

// The colour c of p = a·c + (1 − a)·K; at the least alpha every channel lies in range.
TVector DecomposedColour(TColor p, double alpha)
{
    return (Of(p) - kKey * (1 - alpha)) * (1 / alpha);
}

// The largest alpha a fringe pixel's blend is found at: it holds some key colour.
constexpr double kMostAlpha = 254.0 / 255;

// Of the colours p is a blend of with the key, c at every alpha from `least` to 1, the plainest:
// the one whose channels lie closest together. A grey over the key comes back as that grey, at
// its alpha, where the least alpha would make it a brighter green, fainter. The spread of the
// channels is convex in 1 / alpha, so it is least at an end or where two channels meet. Among
// equals the least alpha is kept, and the alpha stays below 1: a fringe pixel holds some key.
double PlainestAlpha(TColor p, double least)
{
    const double red = 255 - GetRValue(p), green = GetGValue(p), blue = 255 - GetBValue(p);
    auto spread = [&](double inverse) {
        const double r = 255 - red * inverse, g = green * inverse, b = 255 - blue * inverse;
        return std::max({r, g, b}) - std::min({r, g, b});
    };
    const double fewest = 1 / kMostAlpha, most = std::max(fewest, 1 / least);
    double best = most;
    for (const double meet :
         {fewest, red + green > 0 ? 255 / (red + green) : most, green + blue > 0 ? 255 / (green + blue) : most}) {
        const double inverse = std::clamp(meet, fewest, most);
        if (spread(inverse) < spread(best))
            best = inverse;
    }
    return 1 / best;
}

// p as a blend of the key with a shade of an artwork colour A towards `end`, black or white:
// p = u·A + v·K + (1 − u − v)·end nearest p in the plane of the three, with u > 0, v at least
// kFringeShadeKeyShare and u + v at most 1. What depends on p and `end` alone is worked out once,
// for the artwork colours nearby to be tried one after another.
class TShadeFit {
public:
    TShadeFit(const TVector& p, const TVector& end)
        : end_(end), key_(kKey - end), p_(p - end), keyKey_(Dot(key_, key_)), pKey_(Dot(p_, key_))
    {
    }

    // The key's share v in p as such a blend with `artwork`; 0 when p lies further than
    // kFringeShadeTolerance from the plane or no such blend fits.
    double KeyShare(const TVector& artwork) const
    {
        const TVector a = artwork - end_;
        const double aa = Dot(a, a), aKey = Dot(a, key_), pa = Dot(p_, a);
        const double determinant = aa * keyKey_ - aKey * aKey;
        if (determinant <= 1)  // the artwork lies on the line from `end` to the key: no plane
            return 0;
        // u and v times the determinant, which is positive: most artwork fails without a division.
        const double uTimes = pa * keyKey_ - pKey_ * aKey, vTimes = pKey_ * aa - pa * aKey;
        if (uTimes <= 0 || vTimes < kFringeShadeKeyShare * determinant || uTimes + vTimes > determinant)
            return 0;
        const double u = uTimes / determinant, v = vTimes / determinant;
        const TVector off = p_ - a * u - key_ * v;
        return Dot(off, off) <= kFringeShadeTolerance * kFringeShadeTolerance ? v : 0;
    }

private:
    TVector end_, key_, p_;
    double keyKey_, pKey_;
};

// The alpha of p's plainest colour when that colour is a grey, 2 when it is none.
double GreyAlphaAtPlainest(TColor p, double least)
{
    // Red and blue move together towards the key's, so a colour with them far apart is no grey at
    // any alpha: their difference only grows as the key is taken out.
    if (std::abs(int(GetRValue(p)) - int(GetBValue(p))) > kFringeGreyness)
        return 2;
    const double plainest = PlainestAlpha(p, least);
    return Grey(DecomposedColour(p, plainest)) ? plainest : 2;
}

TColor Rounded(const TVector& colour)
{
    auto channel = [](double value) { return std::uint8_t(std::clamp(std::lround(value), 0L, 255L)); };
    return RGB(channel(colour.red), channel(colour.green), channel(colour.blue));
}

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
// after another, and making them anew for each was most of an inspection. A thread's own.
struct TFinderTables {
    std::vector<TColor> colour;
    std::vector<std::uint8_t> kind;  // TFringeFinder's kOpaque or kTransparent, and kOutline
    // The length of the pixel's line from the key, squared: |p − K|², 0 where it lends no line.
    std::vector<std::int32_t> length2;
    std::vector<std::uint8_t> explained;  // TFringeFinder's kExplained and kHaloTried
    std::vector<TExplanations> explanations;  // where explained
    // What a fringe pixel is a blend of by the halo reading, kept from when it was first asked.
    std::vector<TColor> blendColour;
    std::vector<std::uint8_t> blendKnown;
    std::vector<int> depth;
    std::vector<std::size_t> outline;  // in row order
    std::vector<std::size_t> pending;
    std::vector<std::uint8_t> fringe, queued;
    std::vector<std::uint8_t> column;  // a row's transparency, each pixel's with the one above and below
};

// The icon's pixels with a margin of kFringeSearchRadius on every side, so that no look at a
// neighbour needs a bounds check: outside the icon a pixel is neither opaque (it lends no artwork
// colour) nor transparent (it makes no outline).
class TFringeFinder {
public:
    TFringeFinder(const TBitmap& icon, TFinderTables& tables)
        : width_(icon.Width()), height_(icon.Height()), stride_(width_ + 2 * kMargin),
          count_(std::size_t(stride_) * std::size_t(height_ + 2 * kMargin)), tables_(tables),
          colour_(Cleared(tables.colour)), kind_(Cleared(tables.kind)), length2_(Cleared(tables.length2)),
          explained_(Cleared(tables.explained))
    {
        near_ = Steps<8>(1, stride_);
        around_ = Steps<(2 * kMargin + 1) * (2 * kMargin + 1) - 1>(kMargin, stride_);
        tables.explanations.resize(count_);
        tables.blendColour.resize(count_);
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
                }
        }
    }

    std::vector<TKeyBlend> Find()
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

private:
    using TReading = TExplanation TExplanations::*;
    static constexpr int kMargin = kFringeSearchRadius;
    static constexpr std::uint8_t kOpaque = 1, kTransparent = 2, kOutline = 4;
    static constexpr std::uint8_t kExplained = 1, kHaloTried = 2;  // explained_
    static constexpr std::int32_t kMinContrast2 = std::int32_t(kFringeMinContrast * kFringeMinContrast);
    static constexpr int kSameColour2 = int(kFringeSameColour * kFringeSameColour);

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

    // Steps through the 8 neighbours from the nearest transparent pixel, 0 for transparent pixels:
    // a chessboard distance, exact in one pass forward and one back. Measured when first needed.
    // Each pass takes the row it comes from all at once, and then the row itself along its length.
    const std::vector<int>& Depth()
    {
        std::vector<int>& depth = tables_.depth;
        if (!depth.empty())
            return depth;
        constexpr int kFar = 1 << 20;
        depth.resize(count_);
        for (std::size_t at = 0; at < count_; ++at)
            depth[at] = (kind_[at] & kTransparent) ? 0 : kFar;
        const std::ptrdiff_t width = width_, stride = stride_;
        auto fromRow = [width](int* here, const int* from) {
            for (std::ptrdiff_t x = 0; x < width; ++x)
                here[x] = std::min(here[x], std::min({from[x - 1], from[x], from[x + 1]}) + 1);
        };
        for (int y = 0; y < height_; ++y) {
            int* here = depth.data() + Index(0, y);
            fromRow(here, here - stride);
            for (std::ptrdiff_t x = 0; x < width; ++x)
                here[x] = std::min(here[x], here[x - 1] + 1);
        }
        for (int y = height_ - 1; y >= 0; --y) {
            int* here = depth.data() + Index(0, y);
            fromRow(here, here + stride);
            for (std::ptrdiff_t x = width - 1; x >= 0; --x)
                here[x] = std::min(here[x], here[x + 1] + 1);
        }
        return depth;
    }

    // Whether the colour of the pixel goes on into the artwork, further from the transparent pixels.
    bool ColourGoesOn(std::size_t at)
    {
        // An outline pixel is a step from the transparent pixels, and a neighbour further is one off
        // the outline: most pixels asked about need no measure of the whole icon.
        if (kind_[at] & kOutline)
            return AlikeNeighbour(at, [&](std::size_t next) { return !(kind_[next] & kOutline); });
        const std::vector<int>& depth = Depth();
        return AlikeNeighbour(at, [&](std::size_t next) { return depth[next] > depth[at]; });
    }

    // Whether an opaque neighbour of the pixel for which `where` holds lies within kFringeSameColour
    // of it.
    template <typename Where> bool AlikeNeighbour(std::size_t at, Where where) const
    {
        const TColor colour = colour_[at];
        bool alike = false;
        ForNeighbours<1>(at, [&](std::size_t next) {
            if (alike || !Opaque(next) || !where(next))
                return;
            const TColor other = colour_[next];
            const int red = int(GetRValue(other)) - int(GetRValue(colour)),
                      green = int(GetGValue(other)) - int(GetGValue(colour)),
                      blue = int(GetBValue(other)) - int(GetBValue(colour));
            alike = red * red + green * green + blue * blue <= kSameColour2;
        });
        return alike;
    }

    // By the pixel's own decomposition, for each reading that no blend with artwork explains it by.
    void ByDecomposition(std::size_t at, TExplanations& explanations)
    {
        static_assert(kCarefulReading.mostlyKeyAlpha <= kHaloReading.mostlyKeyAlpha &&
                      kCarefulReading.greyAlpha <= kHaloReading.greyAlpha);
        const TColor colour = colour_[at];
        const double alpha = LeastAlpha(colour);
        if (AsOpaqueAsArtwork(alpha))
            return;  // most pixels inside the artwork end here
        const TVector decomposed = DecomposedColour(colour, alpha);
        const bool shadow = alpha <= kFringeShadowAlpha && Dark(decomposed);
        const bool greyAtLeast = Grey(decomposed);
        const double plain = !greyAtLeast && alpha <= kHaloReading.greyAlpha ? GreyAlphaAtPlainest(colour, alpha) : 2;
        int goesOn = -1;  // not yet asked
        auto explains = [&](const TFringeReading& reading) {
            if (shadow || (greyAtLeast && alpha <= reading.greyAlpha))
                return true;
            if (alpha > reading.mostlyKeyAlpha && plain > reading.greyAlpha)
                return false;
            if (goesOn < 0)
                goesOn = ColourGoesOn(at);
            return !goesOn;
        };
        const TExplanation own {TExplanation::TKind::ByDecomposition, -1, float(alpha)};
        if (!explanations.careful.Fringe() && explains(kCarefulReading))
            explanations.careful = own;
        if (!explanations.halo.Fringe() && explains(kHaloReading))
            explanations.halo = own;
    }

    // The pixel's explanations as far as `reading` needs them, found once. A shade of the artwork
    // and a flattened outline explain by the halo reading alone, and a shade is the dearest to look
    // for: they are looked for only when that reading asks, so that an icon read carefully pays
    // nothing for them. The outline comes last: a blend that fits gives a truer alpha.
    const TExplanations& Explain(std::size_t at, TReading reading)
    {
        TExplanations& explanations = tables_.explanations[at];
        if (!(explained_[at] & kExplained)) {
            explained_[at] |= kExplained;
            ExplainByArtworkAndDecomposition(at, explanations);
        }
        if (reading == &TExplanations::halo && !(explained_[at] & kHaloTried)) {
            explained_[at] |= kHaloTried;
            if (!explanations.halo.Fringe())
                ByShade(at, explanations);
            if (!explanations.halo.Fringe())
                AsFlattenedOutline(at, explanations);
        }
        return explanations;
    }

    void ExplainByArtworkAndDecomposition(std::size_t at, TExplanations& explanations)
    {
        explanations = {};
        const TColor colour = colour_[at];
        const TVector p = Of(colour);
        const TVector offset = p - kKey;
        const double offset2 = Dot(offset, offset);
        // The artwork colour whose line passes nearest, for each reading's largest share.
        double nearestCareful = 0, nearestHalo = 0;
        // No artwork colour explains a pixel as far from the key as the farthest of them, or nearly:
        // its share would be too large. Most pixels inside the artwork are ruled out so: by the
        // farthest colour of the whole icon in flat artwork, else at a look at each neighbour's line.
        auto mayBlendWith = [&](std::int32_t longest2) {
            return offset2 < kHaloReading.maximumShare * kHaloReading.maximumShare * double(longest2) +
                kFringeLineTolerance * kFringeLineTolerance;
        };
        bool mayBlend = mayBlendWith(longest2_);
        if (mayBlend) {
            std::int32_t longest2 = 0;
            ForNeighbours<kFringeSearchRadius>(
                at, [&](std::size_t from) { longest2 = std::max(longest2, length2_[from]); });
            mayBlend = mayBlendWith(longest2);
        }
        // A colour just tried explains no better a second time; in flat artwork most neighbours repeat.
        TColor tried = clFuchsia;
        if (mayBlend)
            ForNeighbours<kFringeSearchRadius>(at, [&](std::size_t from) {
                const double length2 = double(length2_[from]);
                if (length2 == 0 || colour_[from] == tried)  // not opaque, too near the key, or tried
                    return;
                tried = colour_[from];
                const std::optional<TLineFit> fit = OnLineFromKey(offset, offset2, Of(tried) - kKey, length2);
                if (!fit)
                    return;
                const auto [share, offLine2] = *fit;
                const bool careful = share < kCarefulReading.maximumShare;
                const bool nearerHalo = explanations.halo.source < 0 || offLine2 < nearestHalo;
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
            });
        // A line of one colour that runs inwards is drawn, not blended, in an icon that is clean.
        if (explanations.careful.kind == TExplanation::TKind::ByArtwork && ColourGoesOn(at))
            explanations.careful = {};
        ByDecomposition(at, explanations);
    }

    // By the halo reading, as a blend of the key with a darker or lighter shade of an artwork colour
    // nearby: a translucent rim in a shade of the artwork it frames. The key's largest share of
    // those that fit gives the alpha. The outline is most often no artwork a rim frames, but the
    // rim itself: of its colours only those as opaque as artwork are tried.
    void ByShade(std::size_t at, TExplanations& explanations) const
    {
        const TColor colour = colour_[at];
        const double least = LeastAlpha(colour);
        if (least > 1 - kFringeShadeKeyShare)  // too little key in it for any blend to hold enough
            return;
        std::optional<TShadeFit> darker, lighter;  // made at the first colour to try: often there is none
        double keyShare = 0;
        TColor tried = clFuchsia;
        ForNeighbours<kFringeSearchRadius>(at, [&](std::size_t from) {
            if (length2_[from] == 0 || colour_[from] == tried || colour_[from] == colour ||
                ((kind_[from] & kOutline) && !AsOpaqueAsArtwork(LeastAlpha(colour_[from]))))
                return;
            tried = colour_[from];
            if (!darker) {
                darker.emplace(Of(colour), kBlack);
                lighter.emplace(Of(colour), kWhite);
            }
            const TVector artwork = Of(tried);
            keyShare = std::max({keyShare, darker->KeyShare(artwork), lighter->KeyShare(artwork)});
        });
        if (keyShare > 0)
            explanations.halo = {TExplanation::TKind::ByShade, -1, float(std::max(least, 1 - keyShare))};
    }

    // By the halo reading, as an outline pixel that is not as opaque as artwork, whose colour does
    // not go on and whose plainest colour holds some key: in an icon flattened onto the key colour
    // the outline is its anti-aliased edge, and the colour of an edge is most often found nowhere
    // opaque, as that of a translucent stroke is not. An outline whose plainest colour is opaque,
    // or whose colour goes on, as a pink square's does, is the artwork's.
    void AsFlattenedOutline(std::size_t at, TExplanations& explanations)
    {
        if (!(kind_[at] & kOutline))
            return;
        const double least = LeastAlpha(colour_[at]);
        if (!AsOpaqueAsArtwork(least) && !ColourGoesOn(at) && PlainestAlpha(colour_[at], least) < kMostAlpha)
            explanations.halo = {TExplanation::TKind::ByDecomposition, -1, float(least)};
    }

    // Whether the pixel is translucent black, white or grey over the key by the halo reading, as
    // such panels and meshes inside flattened artwork are: mostly key colour and black or a grey at
    // its least alpha, or a grey at its plainest at an alpha no more than kHaloGreySeedAlpha that no
    // neighbour repeats. A region of one such colour is pink or purple artwork's own: its middle
    // would look like a mesh, since its colour goes on nowhere from there.
    bool TranslucentBlackOrGrey(std::size_t at) const
    {
        const TColor colour = colour_[at];
        // The least alpha's numerator first, against the largest it may be: most pixels of the
        // artwork end here, undivided.
        constexpr int kSeedLevel = int(std::max(kHaloReading.mostlyKeyAlpha, kHaloGreySeedAlpha) * 255);
        if (LeastAlphaLevel(colour) > kSeedLevel)
            return false;
        const double alpha = LeastAlpha(colour);
        const TVector decomposed = DecomposedColour(colour, alpha);
        if (alpha <= kHaloReading.mostlyKeyAlpha && (Dark(decomposed) || Grey(decomposed)))
            return true;
        return GreyAlphaAtPlainest(colour, alpha) <= kHaloGreySeedAlpha &&
            !AlikeNeighbour(at, [](std::size_t) { return true; });
    }

    // Whether the pixel is mostly key colour by the halo reading as a blend with artwork nearby: the
    // thinnest part of a translucent glass or glow walled in by opaque artwork, from which the rest
    // of it is followed.
    bool MostlyKeyBlend(std::size_t at)
    {
        // A blend at a share of at most the mostly-key alpha has a least alpha no larger, up to
        // the line's tolerance: most pixels of the artwork end here, before a search.
        constexpr int kLevel = int(kHaloReading.mostlyKeyAlpha * 255);
        if (LeastAlphaLevel(colour_[at]) > kLevel)
            return false;
        const TExplanation& blend = Explain(at, &TExplanations::careful).halo;
        return blend.kind == TExplanation::TKind::ByArtwork && blend.share <= kHaloReading.mostlyKeyAlpha;
    }

    // By the halo reading, as a blend of the key with what a fringe pixel nearby is a blend of, as
    // that was when first asked: a translucent gradient of a colour found opaque nowhere, each
    // pixel a little more opaque than the one outside it. Of several, the one whose line passes
    // nearest explains it.
    bool ByFringe(std::size_t at)
    {
        const TVector p = Of(colour_[at]);
        const TVector offset = p - kKey;
        const double offset2 = Dot(offset, offset);
        if (offset2 < kMinContrast2)  // near the key it is a blend of nearly anything, as pink artwork is
            return false;
        TExplanation nearest;
        double nearestOffLine2 = 0;
        // A colour just tried explains no better a second time, and its own colour at a share of 1
        // not at all: a fringe pixel is most often a blend with the artwork the pixel belongs to.
        TColor tried = colour_[at];
        ForNeighbours<kFringeSearchRadius>(at, [&](std::size_t from) {
            if (!tables_.fringe[from])
                return;
            const TColor blendOf = BlendColour(from);
            if (blendOf == tried)
                return;
            tried = blendOf;
            const TVector colour = Of(blendOf), line = colour - kKey;
            const double length2 = Dot(line, line);
            if (length2 < kMinContrast2)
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

    // What the fringe pixel is a blend of by the halo reading, as it was when first asked: a
    // gradient asks each pixel's blend of the many beyond it.
    TColor BlendColour(std::size_t at)
    {
        if (!tables_.blendKnown[at]) {
            tables_.blendKnown[at] = 1;
            tables_.blendColour[at] = Blend(&TExplanations::halo, at).artwork;
        }
        return tables_.blendColour[at];
    }

    // Which pixels are fringe by `reading`, into the fringe table: grown from the outline through
    // explained pixels, and by the halo reading from every translucent black, white or grey pixel
    // and every pixel mostly key as a blend with artwork too, which no chain of blends need join to
    // the outline. By the halo reading a pixel reached is also explained by a fringe pixel nearby.
    void Grow(TReading reading)
    {
        std::vector<std::uint8_t>& fringe = Cleared(tables_.fringe);
        std::vector<std::uint8_t>& queued = Cleared(tables_.queued);
        for (const std::size_t at : tables_.outline)
            queued[at] = 1;
        std::vector<std::size_t>& pending = tables_.pending;
        pending = tables_.outline;
        if (reading == &TExplanations::halo) {
            Cleared(tables_.blendKnown);
            for (int y = 0; y < height_; ++y)
                for (std::size_t at = Index(0, y), end = at + std::size_t(width_); at < end; ++at)
                    if (colour_[at] != clFuchsia && !queued[at] && (TranslucentBlackOrGrey(at) || MostlyKeyBlend(at))) {
                        queued[at] = 1;
                        pending.push_back(at);
                    }
        }
        for (std::size_t next = 0; next < pending.size(); ++next) {
            const std::size_t at = pending[next];
            if (!(Explain(at, reading).*reading).Fringe() && !(reading == &TExplanations::halo && ByFringe(at)))
                continue;
            fringe[at] = 1;
            ForNeighbours<1>(at, [&](std::size_t neighbour) {
                if (Opaque(neighbour) && !queued[neighbour]) {
                    queued[neighbour] = 1;
                    pending.push_back(neighbour);
                }
            });
        }
    }

    // A blend with a fringe pixel is a blend with what that pixel is a blend of, at the product
    // of the shares; followed a few steps at most, since shares below one make a loop impossible
    // only up to rounding.
    std::vector<TKeyBlend> Blends(TReading reading) const
    {
        std::vector<TKeyBlend> blends(std::size_t(width_) * std::size_t(height_));
        // Every fringe pixel was explained on the way, and so is among those Grow took up.
        for (const std::size_t at : tables_.pending)
            if (tables_.fringe[at]) {
                const std::size_t x = at % std::size_t(stride_) - kMargin, y = at / std::size_t(stride_) - kMargin;
                blends[y * std::size_t(width_) + x] = Blend(reading, at);
            }
        return blends;
    }

    TKeyBlend Blend(TReading reading, std::size_t at) const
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

    int width_;
    int height_;
    int stride_;
    std::size_t count_;
    TFinderTables& tables_;
    std::vector<TColor>& colour_;
    std::vector<std::uint8_t>& kind_;
    std::vector<std::int32_t>& length2_;
    std::vector<std::uint8_t>& explained_;
    std::int32_t longest2_ = 0;  // the largest length of a line, squared, in the whole icon
    std::array<std::ptrdiff_t, 8> near_ {};  // the steps to the 8 neighbours
    std::array<std::ptrdiff_t, (2 * kMargin + 1) * (2 * kMargin + 1) - 1>
        around_ {};  // and to those within kFringeSearchRadius
};

}  // namespace

std::vector<TKeyBlend> FindFringe(const TBitmap& icon)
{
    thread_local TFinderTables tables;
    return TFringeFinder(icon, tables).Find();
}
