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
const TVector kBlack{0, 0, 0};
const TVector kWhite{255, 255, 255};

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
    return std::max({int(GetGValue(p)), 255 - GetRValue(p), 255 - GetBValue(p)}) / 255.0;
}

// The colour c of p = a·c + (1 − a)·K, each channel kept in range.
TVector DecomposedColour(TColor p, double alpha)
{
    return (Of(p) - kKey * (1 - alpha)) * (1 / alpha);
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
    int source = -1;  // ByArtwork: the pixel whose colour it is a blend with
    double share = 1;

    bool Fringe() const { return kind != TKind::None; }
};

// A pixel's explanations by both readings, found together: the careful one explains no pixel that
// the halo reading does not.
struct TExplanations {
    bool read = false;
    TExplanation careful, halo;
};

class TFringeFinder {
public:
    explicit TFringeFinder(const TBitmap& icon)
        : width_(icon.Width()), height_(icon.Height()), count_(std::size_t(width_) * std::size_t(height_)), colour_(count_),
          opaque_(count_), outline_(count_), line_(count_), length_(count_), explanations_(count_)
    {
        for (int y = 0; y < height_; ++y)
            for (int x = 0; x < width_; ++x) {
                const std::size_t at = Index(x, y);
                colour_[at] = icon.ScanLine(y)[x];
                opaque_[at] = colour_[at] != clFuchsia;
                line_[at] = Of(colour_[at]) - kKey;
                length_[at] = std::sqrt(Dot(line_[at], line_[at]));
            }
        for (int y = 0; y < height_; ++y)
            for (int x = 0; x < width_; ++x)
                outline_[Index(x, y)] = opaque_[Index(x, y)] && TouchesTransparent(x, y);
        MeasureDepth();
    }

    std::vector<TKeyBlend> Find()
    {
        const std::vector<std::uint8_t> careful = Grow(&TExplanations::careful);
        std::size_t outline = 0, fringeOutline = 0;
        for (std::size_t at = 0; at < count_; ++at)
            if (outline_[at]) {
                ++outline;
                fringeOutline += careful[at];
            }
        if (outline == 0 || double(fringeOutline) < kHaloOutlineShare * double(outline))
            return Blends(careful, &TExplanations::careful);
        return Blends(Grow(&TExplanations::halo), &TExplanations::halo);
    }

private:
    using TReading = TExplanation TExplanations::*;

    std::size_t Index(int x, int y) const { return std::size_t(y) * std::size_t(width_) + std::size_t(x); }

    template <typename Visit>
    void ForNeighbours(int x, int y, int radius, Visit visit) const
    {
        const int left = std::max(0, x - radius), right = std::min(width_ - 1, x + radius);
        for (int ny = std::max(0, y - radius); ny <= std::min(height_ - 1, y + radius); ++ny)
            for (int nx = left; nx <= right; ++nx)
                if (nx != x || ny != y)
                    visit(nx, ny, Index(nx, ny));
    }

    bool TouchesTransparent(int x, int y) const
    {
        bool touches = false;
        ForNeighbours(x, y, 1, [&](int, int, std::size_t next) { touches = touches || !opaque_[next]; });
        return touches;
    }

    // Steps through the 8 neighbours from the nearest transparent pixel, 0 for transparent pixels:
    // a chessboard distance, exact in one pass forward and one back.
    void MeasureDepth()
    {
        constexpr int kFar = 1 << 20;
        depth_.assign(count_, kFar);
        for (std::size_t at = 0; at < count_; ++at)
            if (!opaque_[at])
                depth_[at] = 0;
        auto relax = [&](int x, int y, int dx, int dy) {
            const int nx = x + dx, ny = y + dy;
            if (nx >= 0 && ny >= 0 && nx < width_ && ny < height_)
                depth_[Index(x, y)] = std::min(depth_[Index(x, y)], depth_[Index(nx, ny)] + 1);
        };
        for (int y = 0; y < height_; ++y)
            for (int x = 0; x < width_; ++x) {
                relax(x, y, -1, -1), relax(x, y, 0, -1), relax(x, y, 1, -1), relax(x, y, -1, 0);
            }
        for (int y = height_ - 1; y >= 0; --y)
            for (int x = width_ - 1; x >= 0; --x) {
                relax(x, y, 1, 1), relax(x, y, 0, 1), relax(x, y, -1, 1), relax(x, y, 1, 0);
            }
    }

    // Whether the colour of the pixel goes on into the artwork, further from the transparent pixels.
    bool ColourGoesOn(int x, int y) const
    {
        const std::size_t at = Index(x, y);
        const TVector p = Of(colour_[at]);
        bool goesOn = false;
        ForNeighbours(x, y, 1, [&](int, int, std::size_t next) {
            const TVector difference = Of(colour_[next]) - p;
            goesOn = goesOn || (opaque_[next] && depth_[next] > depth_[at] &&
                                Dot(difference, difference) <= kFringeSameColour * kFringeSameColour);
        });
        return goesOn;
    }

    // By the pixel's own decomposition, for a reading whose mostly-key alpha is `mostlyKeyAlpha`.
    TExplanation ByDecomposition(int x, int y, double mostlyKeyAlpha) const
    {
        const TColor colour = colour_[Index(x, y)];
        const double alpha = LeastAlpha(colour);
        const TVector decomposed = DecomposedColour(colour, alpha);
        const bool dark = std::max({decomposed.red, decomposed.green, decomposed.blue}) <= kFringeShadowDarkness;
        if ((alpha <= kFringeShadowAlpha && dark) || (alpha <= mostlyKeyAlpha && !ColourGoesOn(x, y)))
            return {TExplanation::TKind::ByDecomposition, -1, alpha};
        return {};
    }

    const TExplanations& Explain(int x, int y)
    {
        TExplanations& explanations = explanations_[Index(x, y)];
        if (explanations.read)
            return explanations;
        explanations.read = true;
        const std::size_t at = Index(x, y);
        const TVector p = Of(colour_[at]);
        const TVector& offset = line_[at];
        const double offset2 = Dot(offset, offset);
        // The artwork colour whose line passes nearest, for each reading's largest share.
        double nearestCareful = 0, nearestHalo = 0;
        ForNeighbours(x, y, kFringeSearchRadius, [&](int, int, std::size_t from) {
            const double length = length_[from];
            if (!opaque_[from] || length < kFringeMinContrast)
                return;
            const double share = Dot(offset, line_[from]) / (length * length);
            if (share < 0 || share >= kHaloReading.maximumShare)
                return;
            const double offLine2 = std::max(0.0, offset2 - share * share * length * length);
            const double limit = std::min(kFringeLineTolerance, kFringeLineSlope * (1 - share) * length);
            const bool careful = share < kCarefulReading.maximumShare;
            const bool nearerHalo = explanations.halo.source < 0 || offLine2 < nearestHalo;
            const bool nearerCareful = careful && (explanations.careful.source < 0 || offLine2 < nearestCareful);
            if (offLine2 > limit * limit || !(nearerHalo || nearerCareful))
                return;
            if (std::sqrt(offLine2) > kFringeShadeRatio * DistanceToShades(p, Of(colour_[from])))
                return;
            const TExplanation blend{TExplanation::TKind::ByArtwork, int(from), share};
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
            explanations.careful = ByDecomposition(x, y, kCarefulReading.mostlyKeyAlpha);
        if (!explanations.halo.Fringe())
            explanations.halo = explanations.careful.Fringe() && explanations.careful.kind == TExplanation::TKind::ByDecomposition
                                    ? explanations.careful
                                    : ByDecomposition(x, y, kHaloReading.mostlyKeyAlpha);
        return explanations;
    }

    // Which pixels are fringe by `reading`: grown from the outline through explained pixels.
    std::vector<std::uint8_t> Grow(TReading reading)
    {
        std::vector<std::uint8_t> fringe(count_), queued(count_);
        std::vector<std::pair<int, int>> pending;
        pending.reserve(count_);
        for (int y = 0; y < height_; ++y)
            for (int x = 0; x < width_; ++x)
                if (outline_[Index(x, y)]) {
                    queued[Index(x, y)] = 1;
                    pending.emplace_back(x, y);
                }
        for (std::size_t next = 0; next < pending.size(); ++next) {
            const auto [x, y] = pending[next];
            if (!(Explain(x, y).*reading).Fringe())
                continue;
            fringe[Index(x, y)] = 1;
            ForNeighbours(x, y, 1, [&](int nx, int ny, std::size_t at) {
                if (opaque_[at] && !queued[at]) {
                    queued[at] = 1;
                    pending.emplace_back(nx, ny);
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
        constexpr int kMostSteps = 16;
        std::vector<TKeyBlend> blends(count_);
        for (std::size_t at = 0; at < count_; ++at) {
            if (!fringe[at])
                continue;
            double alpha = 1;
            std::size_t from = at;
            TColor artwork = colour_[from];
            for (int step = 0; step < kMostSteps && fringe[from]; ++step) {
                const TExplanation& explanation = explanations_[from].*reading;
                if (explanation.kind == TExplanation::TKind::ByDecomposition) {
                    alpha *= explanation.share;
                    artwork = Rounded(DecomposedColour(colour_[from], explanation.share));
                    break;
                }
                alpha *= explanation.share;
                from = std::size_t(explanation.source);
                artwork = colour_[from];
            }
            blends[at] = {true, artwork, std::clamp(alpha, 1.0 / 255, 1.0)};
        }
        return blends;
    }

    int width_;
    int height_;
    std::size_t count_;
    std::vector<TColor> colour_;
    std::vector<std::uint8_t> opaque_;
    std::vector<std::uint8_t> outline_;
    std::vector<TVector> line_;  // each pixel's colour less the key's
    std::vector<double> length_;
    std::vector<int> depth_;
    std::vector<TExplanations> explanations_;
};

}  // namespace

std::vector<TKeyBlend> FindFringe(const TBitmap& icon)
{
    return TFringeFinder(icon).Find();
}
