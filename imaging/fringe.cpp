#include "fringe.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <deque>

namespace {

struct TVector {
    double red = 0, green = 0, blue = 0;
};

TVector Of(TColor color)
{
    return { double(GetRValue(color)), double(GetGValue(color)), double(GetBValue(color)) };
}
TVector operator-(const TVector& a, const TVector& b)
{
    return { a.red - b.red, a.green - b.green, a.blue - b.blue };
}
TVector operator+(const TVector& a, const TVector& b)
{
    return { a.red + b.red, a.green + b.green, a.blue + b.blue };
}
TVector operator*(const TVector& a, double scale)
{
    return { a.red * scale, a.green * scale, a.blue * scale };
}
double Dot(const TVector& a, const TVector& b)
{
    return a.red * b.red + a.green * b.green + a.blue * b.blue;
}

const TVector kKey = Of(clFuchsia);
const TVector kBlack { 0, 0, 0 };
const TVector kWhite { 255, 255, 255 };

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

double DistanceToShades(const TVector& p, const TVector& artwork)
{
    const TVector away = p - NearestOnTriangle(p, artwork, kBlack, kWhite);
    return std::sqrt(Dot(away, away));
}

double LeastAlpha(TColor p)
{
    return std::max({ int(GetGValue(p)), 255 - GetRValue(p), 255 - GetBValue(p) }) / 255.0;
}

// The colour c of p = a·c + (1 − a)·K; at the least alpha every channel lies in range.
TVector DecomposedColour(TColor p, double alpha)
{
    return (Of(p) - kKey * (1 - alpha)) * (1 / alpha);
}

// Of the colours p is a blend of with the key, c at every alpha from `least` to 1, the plainest:
// the one whose channels lie closest together. A grey over the key comes back as that grey, at
// its alpha, where the least alpha would make it a brighter green, fainter. The spread of the
// channels is convex in 1 / alpha, so it is least at an end or where two channels meet. Among
// equals the least alpha is kept, and the alpha stays below 1: a fringe pixel holds some key.
double PlainestAlpha(TColor p, double least)
{
    constexpr double kMostAlpha = 254.0 / 255;
    const double red = 255 - GetRValue(p), green = GetGValue(p), blue = 255 - GetBValue(p);
    auto spread = [&](double inverse) {
        const double r = 255 - red * inverse, g = green * inverse, b = 255 - blue * inverse;
        return std::max({ r, g, b }) - std::min({ r, g, b });
    };
    const double fewest = 1 / kMostAlpha, most = std::max(fewest, 1 / least);
    double best = most;
    for (const double meet :
        { fewest, red + green > 0 ? 255 / (red + green) : most, green + blue > 0 ? 255 / (green + blue) : most }) {
        const double inverse = std::clamp(meet, fewest, most);
        if (spread(inverse) < spread(best))
            best = inverse;
    }
    return 1 / best;
}

TColor Rounded(const TVector& colour)
{
    auto channel = [](double value) { return std::uint8_t(std::clamp(std::lround(value), 0L, 255L)); };
    return RGB(channel(colour.red), channel(colour.green), channel(colour.blue));
}

// How a pixel is explained as a blend with the key: by an artwork colour nearby, by its own
// decomposition, or not at all.
struct TExplanation {
    enum class TKind : std::uint8_t { None, ByArtwork, ByDecomposition };
    TKind kind = TKind::None;
    int source = -1; // ByArtwork: the pixel whose colour it is a blend with
    float share = 1;

    bool Fringe() const { return kind != TKind::None; }
};

// A pixel's explanations by both readings, found together: the careful one explains no pixel that
// the halo reading does not.
struct TExplanations {
    bool read = false;
    TExplanation careful, halo;
};

// The icon's pixels with a margin of kFringeSearchRadius on every side, so that no look at a
// neighbour needs a bounds check: outside the icon a pixel is neither opaque (it lends no artwork
// colour) nor transparent (it makes no outline).
class TFringeFinder {
public:
    explicit TFringeFinder(const TBitmap& icon)
        : width_(icon.Width())
        , height_(icon.Height())
        , stride_(width_ + 2 * kMargin)
        , count_(std::size_t(stride_) * std::size_t(height_ + 2 * kMargin))
        , colour_(count_)
        , opaque_(count_)
        , transparent_(count_)
        , outline_(count_)
        , line_(count_)
        , lineLength_(count_)
        , explanations_(count_)
    {
        for (int y = 0; y < height_; ++y) {
            const TColor* row = icon.ScanLine(y);
            for (int x = 0; x < width_; ++x) {
                const std::size_t at = Index(x, y);
                colour_[at] = row[x];
                opaque_[at] = row[x] != clFuchsia;
                transparent_[at] = opaque_[at] ^ 1;
                line_[at] = Of(row[x]) - kKey;
                const double length2 = Dot(line_[at], line_[at]);
                // A colour near the key lends no line: a blend with it cannot be told apart.
                if (length2 >= kFringeMinContrast * kFringeMinContrast)
                    lineLength_[at] = { length2, 1 / length2, std::sqrt(length2) };
            }
        }
        for (int y = 0; y < height_; ++y) {
            const std::uint8_t* here = transparent_.data() + Index(0, y);
            const std::uint8_t* above = here - stride_;
            const std::uint8_t* below = here + stride_;
            std::uint8_t* outline = outline_.data() + Index(0, y);
            const std::uint8_t* opaque = opaque_.data() + Index(0, y);
            for (int x = 0; x < width_; ++x)
                outline[x] = opaque[x]
                    & (above[x - 1] | above[x] | above[x + 1] | here[x - 1] | here[x + 1] | below[x - 1] | below[x]
                        | below[x + 1]);
            for (int x = 0; x < width_; ++x)
                if (outline[x])
                    outlinePixels_.push_back(Index(x, y));
        }
    }

    std::vector<TKeyBlend> Find()
    {
        const std::vector<std::uint8_t> careful = Grow(&TExplanations::careful);
        const std::size_t outline = outlinePixels_.size();
        std::size_t fringeOutline = 0;
        for (const std::size_t at : outlinePixels_)
            fringeOutline += careful[at];
        if (outline == 0 || double(fringeOutline) < kHaloOutlineShare * double(outline))
            return Blends(careful, &TExplanations::careful);
        return Blends(Grow(&TExplanations::halo), &TExplanations::halo);
    }

private:
    using TReading = TExplanation TExplanations::*;
    static constexpr int kMargin = kFringeSearchRadius;

    std::size_t Index(int x, int y) const
    {
        return std::size_t(y + kMargin) * std::size_t(stride_) + std::size_t(x + kMargin);
    }

    // The neighbours within `radius` in either direction, by their index, margin included.
    template <typename Visit> void ForNeighbours(std::size_t at, int radius, Visit visit) const
    {
        for (int dy = -radius; dy <= radius; ++dy) {
            const std::size_t row = at + std::size_t(std::ptrdiff_t(dy) * stride_);
            for (int dx = -radius; dx <= radius; ++dx)
                if (dx != 0 || dy != 0)
                    visit(row + std::size_t(std::ptrdiff_t(dx)));
        }
    }

    // Steps through the 8 neighbours from the nearest transparent pixel, 0 for transparent pixels:
    // a chessboard distance, exact in one pass forward and one back. Measured when first needed.
    const std::vector<int>& Depth()
    {
        if (!depth_.empty())
            return depth_;
        constexpr int kFar = 1 << 20;
        depth_.assign(count_, kFar);
        for (std::size_t at = 0; at < count_; ++at)
            if (transparent_[at])
                depth_[at] = 0;
        const std::ptrdiff_t stride = stride_;
        for (int y = 0; y < height_; ++y)
            for (std::size_t at = Index(0, y), end = at + std::size_t(width_); at < end; ++at)
                depth_[at] = std::min({ depth_[at], depth_[at - stride - 1] + 1, depth_[at - stride] + 1,
                    depth_[at - stride + 1] + 1, depth_[at - 1] + 1 });
        for (int y = height_ - 1; y >= 0; --y)
            for (std::size_t at = Index(width_ - 1, y) + 1, begin = Index(0, y); at-- > begin;)
                depth_[at] = std::min({ depth_[at], depth_[at + stride + 1] + 1, depth_[at + stride] + 1,
                    depth_[at + stride - 1] + 1, depth_[at + 1] + 1 });
        return depth_;
    }

    // Whether the colour of the pixel goes on into the artwork, further from the transparent pixels.
    bool ColourGoesOn(std::size_t at)
    {
        const std::vector<int>& depth = Depth();
        const TVector p = Of(colour_[at]);
        bool goesOn = false;
        ForNeighbours(at, 1, [&](std::size_t next) {
            const TVector difference = Of(colour_[next]) - p;
            goesOn = goesOn
                || (opaque_[next] && depth[next] > depth[at]
                    && Dot(difference, difference) <= kFringeSameColour * kFringeSameColour);
        });
        return goesOn;
    }

    // By the pixel's own decomposition, for a reading whose mostly-key alpha is `mostlyKeyAlpha`.
    TExplanation ByDecomposition(std::size_t at, double mostlyKeyAlpha)
    {
        const TColor colour = colour_[at];
        const double alpha = LeastAlpha(colour);
        const TVector decomposed = DecomposedColour(colour, alpha);
        const double lightest = std::max({ decomposed.red, decomposed.green, decomposed.blue });
        const double darkest = std::min({ decomposed.red, decomposed.green, decomposed.blue });
        const bool dark = lightest <= kFringeShadowDarkness;
        const bool grey = lightest - darkest <= kFringeGreyness;
        if ((alpha <= kFringeShadowAlpha && dark) || (alpha <= mostlyKeyAlpha && (grey || !ColourGoesOn(at))))
            return { TExplanation::TKind::ByDecomposition, -1, float(alpha) };
        return {};
    }

    const TExplanations& Explain(std::size_t at)
    {
        TExplanations& explanations = explanations_[at];
        if (explanations.read)
            return explanations;
        explanations.read = true;
        const TVector p = Of(colour_[at]);
        const TVector& offset = line_[at];
        const double offset2 = Dot(offset, offset);
        // The artwork colour whose line passes nearest, for each reading's largest share.
        double nearestCareful = 0, nearestHalo = 0;
        // No artwork colour explains a pixel as far from the key as the farthest of them, or nearly:
        // its share would be too large. Most pixels inside the artwork are ruled out so, at a look
        // at each neighbour's line.
        double longest2 = 0;
        ForNeighbours(at, kFringeSearchRadius,
            [&](std::size_t from) { longest2 = std::max(longest2, lineLength_[from].length2); });
        const bool mayBlend = offset2 < kHaloReading.maximumShare * kHaloReading.maximumShare * longest2
                + kFringeLineTolerance * kFringeLineTolerance;
        // A colour just tried explains no better a second time; in flat artwork most neighbours repeat.
        TColor tried = clFuchsia;
        if (mayBlend)
            ForNeighbours(at, kFringeSearchRadius, [&](std::size_t from) {
                const TLineLength& line = lineLength_[from];
                if (line.inverse2 == 0 || colour_[from] == tried) // not opaque, too near the key, or tried
                    return;
                tried = colour_[from];
                const double share = Dot(offset, line_[from]) * line.inverse2;
                if (share < 0 || share >= kHaloReading.maximumShare)
                    return;
                const double offLine2 = std::max(0.0, offset2 - share * share * line.length2);
                const double limit = std::min(kFringeLineTolerance, kFringeLineSlope * (1 - share) * line.length);
                const bool careful = share < kCarefulReading.maximumShare;
                const bool nearerHalo = explanations.halo.source < 0 || offLine2 < nearestHalo;
                const bool nearerCareful = careful && (explanations.careful.source < 0 || offLine2 < nearestCareful);
                if (offLine2 > limit * limit || !(nearerHalo || nearerCareful))
                    return;
                if (std::sqrt(offLine2) > kFringeShadeRatio * DistanceToShades(p, Of(colour_[from])))
                    return;
                const TExplanation blend { TExplanation::TKind::ByArtwork, int(from), float(share) };
                if (nearerHalo) {
                    explanations.halo = blend;
                    nearestHalo = offLine2;
                }
                if (nearerCareful) {
                    explanations.careful = blend;
                    nearestCareful = offLine2;
                }
            });
        if (!explanations.careful.Fringe())
            explanations.careful = ByDecomposition(at, kCarefulReading.mostlyKeyAlpha);
        if (!explanations.halo.Fringe())
            explanations.halo
                = explanations.careful.Fringe() && explanations.careful.kind == TExplanation::TKind::ByDecomposition
                ? explanations.careful
                : ByDecomposition(at, kHaloReading.mostlyKeyAlpha);
        return explanations;
    }

    // Which pixels are fringe by `reading`: grown from the outline through explained pixels.
    std::vector<std::uint8_t> Grow(TReading reading)
    {
        std::vector<std::uint8_t> fringe(count_), queued(outline_);
        std::vector<std::size_t> pending = outlinePixels_;
        pending.reserve(std::size_t(width_) * std::size_t(height_));
        for (std::size_t next = 0; next < pending.size(); ++next) {
            const std::size_t at = pending[next];
            if (!(Explain(at).*reading).Fringe())
                continue;
            fringe[at] = 1;
            ForNeighbours(at, 1, [&](std::size_t neighbour) {
                if (opaque_[neighbour] && !queued[neighbour]) {
                    queued[neighbour] = 1;
                    pending.push_back(neighbour);
                }
            });
        }
        return fringe;
    }

    // A blend with a fringe pixel is a blend with what that pixel is a blend of, at the product
    // of the shares; followed a few steps at most, since shares below one make a loop impossible
    // only up to rounding.
    std::vector<TKeyBlend> Blends(const std::vector<std::uint8_t>& fringe, TReading reading) const
    {
        std::vector<TKeyBlend> blends(std::size_t(width_) * std::size_t(height_));
        for (int y = 0; y < height_; ++y)
            for (int x = 0; x < width_; ++x) {
                const std::size_t at = Index(x, y);
                if (fringe[at])
                    blends[std::size_t(y) * std::size_t(width_) + std::size_t(x)] = Blend(fringe, reading, at);
            }
        return blends;
    }

    TKeyBlend Blend(const std::vector<std::uint8_t>& fringe, TReading reading, std::size_t at) const
    {
        constexpr int kMostSteps = 16;
        double alpha = 1;
        std::size_t from = at;
        TColor artwork = colour_[from];
        for (int step = 0; step < kMostSteps && fringe[from]; ++step) {
            const TExplanation& explanation = explanations_[from].*reading;
            if (explanation.kind == TExplanation::TKind::ByDecomposition) {
                const double share = PlainestAlpha(colour_[from], explanation.share);
                alpha *= share;
                artwork = Rounded(DecomposedColour(colour_[from], share));
                break;
            }
            alpha *= explanation.share;
            from = std::size_t(explanation.source);
            artwork = colour_[from];
        }
        return { true, artwork, std::clamp(alpha, 1.0 / 255, 1.0) };
    }

    int width_;
    int height_;
    int stride_;
    std::size_t count_;
    std::vector<TColor> colour_;
    std::vector<std::uint8_t> opaque_;
    std::vector<std::uint8_t> transparent_;
    std::vector<std::uint8_t> outline_;
    std::vector<std::size_t> outlinePixels_; // in row order
    std::vector<TVector> line_; // each pixel's colour less the key's
    // The length of that line, squared, its inverse and itself; all 0 where it lends no line.
    struct TLineLength {
        double length2 = 0, inverse2 = 0, length = 0;
    };
    std::vector<TLineLength> lineLength_;
    std::vector<int> depth_;
    std::vector<TExplanations> explanations_;
};

} // namespace

std::vector<TKeyBlend> FindFringe(const TBitmap& icon)
{
    return TFringeFinder(icon).Find();
}
