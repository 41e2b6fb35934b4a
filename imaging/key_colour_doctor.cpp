#include "key_colour_doctor.h"

#include "matte.h"
#include "skin_strip.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <optional>
#include <vector>

namespace {

struct TRgbVector {
    double red, green, blue;
};

TRgbVector Minus(TColor a, TColor b)
{
    return {double(GetRValue(a)) - GetRValue(b), double(GetGValue(a)) - GetGValue(b), double(GetBValue(a)) - GetBValue(b)};
}

double Dot(const TRgbVector& a, const TRgbVector& b)
{
    return a.red * b.red + a.green * b.green + a.blue * b.blue;
}

// The icon's opacity, edges and interior, worked out once for all the findings. The maps have a
// margin of kFringeSearchRadius pixels on every side, so that no look at a neighbour needs a
// bounds check: outside the icon a pixel is neither transparent (it makes no edge) nor interior
// (it lends no artwork colour).
class TIconMap {
public:
    explicit TIconMap(const TBitmap& icon)
        : icon_(icon), width_(icon.Width()), height_(icon.Height()), stride_(width_ + 2 * kMargin),
          transparent_(std::size_t(stride_) * std::size_t(height_ + 2 * kMargin), 0),
          interior_(transparent_.size(), 0), edge_(transparent_.size(), 0)
    {
        for (int y = 0; y < height_; ++y) {
            const TColor* row = icon.ScanLine(y);
            std::uint8_t* out = transparent_.data() + Index(0, y);
            for (int x = 0; x < width_; ++x)
                out[x] = row[x] == clFuchsia;
        }
        // Branch-free, so that the compiler does a row many pixels at a time.
        for (int y = 0; y < height_; ++y) {
            const std::uint8_t* here = transparent_.data() + Index(0, y);
            const std::uint8_t* above = here - stride_;
            const std::uint8_t* below = here + stride_;
            std::uint8_t* edge = edge_.data() + Index(0, y);
            std::uint8_t* interior = interior_.data() + Index(0, y);
            for (int x = 0; x < width_; ++x) {
                const std::uint8_t touches =
                    above[x - 1] | above[x] | above[x + 1] | here[x - 1] | here[x + 1] | below[x - 1] | below[x] | below[x + 1];
                const std::uint8_t opaque = here[x] ^ 1;
                edge[x] = opaque & touches;
                interior[x] = opaque & (touches ^ 1);
            }
        }
    }

    int Width() const { return width_; }
    int Height() const { return height_; }
    TColor Color(int x, int y) const { return icon_.ScanLine(y)[x]; }
    bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }
    bool Opaque(int x, int y) const { return !transparent_[Index(x, y)]; }
    bool Edge(int x, int y) const { return edge_[Index(x, y)] != 0; }

    std::optional<TColor> ArtworkColourBeside(int x, int y) const
    {
        // Nearest by distance, the first in row order among equals.
        int best = -1;
        int bestDistance = 0;
        for (int dy = -kFringeSearchRadius; dy <= kFringeSearchRadius; ++dy) {
            const std::uint8_t* row = &interior_[Index(x, y + dy)];
            for (int dx = -kFringeSearchRadius; dx <= kFringeSearchRadius; ++dx) {
                const int distance = dx * dx + dy * dy;
                if (!row[dx] || (best >= 0 && distance >= bestDistance))
                    continue;
                best = (dy + kFringeSearchRadius) * (2 * kFringeSearchRadius + 1) + dx + kFringeSearchRadius;
                bestDistance = distance;
            }
        }
        if (best < 0)
            return std::nullopt;
        const int side = 2 * kFringeSearchRadius + 1;
        return Color(x + best % side - kFringeSearchRadius, y + best / side - kFringeSearchRadius);
    }

    // The share of the artwork colour in a fringe pixel, or nothing when the pixel is no fringe.
    std::optional<double> FringeShare(int x, int y) const
    {
        if (!Edge(x, y))
            return std::nullopt;
        const std::optional<TColor> artwork = ArtworkColourBeside(x, y);
        if (!artwork)
            return std::nullopt;
        const TRgbVector line = Minus(*artwork, clFuchsia);
        const double length2 = Dot(line, line);
        if (length2 < kFringeMinContrast * kFringeMinContrast)
            return std::nullopt;
        const TRgbVector offset = Minus(Color(x, y), clFuchsia);
        const double share = Dot(offset, line) / length2;
        if (share < 0 || share >= kFringeMaxArtworkShare)
            return std::nullopt;
        const double offLine = std::sqrt(std::max(0.0, Dot(offset, offset) - share * share * length2));
        const double fromArtwork = (1 - share) * std::sqrt(length2);
        if (offLine > std::min(kFringeLineTolerance, kFringeLineSlope * fromArtwork))
            return std::nullopt;
        return share;
    }

    // Near-key in colour, whether or not the pixel is fringe.
    bool NearKeyColour(int x, int y) const
    {
        const TColor color = Color(x, y);
        return Opaque(x, y) && 255 - int(GetRValue(color)) <= kNearKeyDistance && int(GetGValue(color)) <= kNearKeyDistance &&
               255 - int(GetBValue(color)) <= kNearKeyDistance;
    }
    bool NearKey(int x, int y) const { return NearKeyColour(x, y) && !FringeShare(x, y); }

private:
    static constexpr int kMargin = kFringeSearchRadius;
    std::size_t Index(int x, int y) const { return std::size_t(y + kMargin) * std::size_t(stride_) + std::size_t(x + kMargin); }

    const TBitmap& icon_;
    int width_;
    int height_;
    int stride_;
    std::vector<std::uint8_t> transparent_;
    std::vector<std::uint8_t> interior_;
    std::vector<std::uint8_t> edge_;
};

// The transparent pixels joined to the border through their 4 neighbours, for an icon no wider
// than 64 pixels: a row a word, grown a whole row at a time, down and up again, until it holds.
void MarkBackground(const TIconMap& map, std::vector<std::uint8_t>& seen)
{
    const int width = map.Width(), height = map.Height();
    std::vector<std::uint64_t> transparent(static_cast<std::size_t>(height));
    std::vector<std::uint64_t> reached(static_cast<std::size_t>(height));
    const std::uint64_t all = width == 64 ? ~std::uint64_t(0) : (std::uint64_t(1) << width) - 1;
    for (int y = 0; y < height; ++y) {
        std::uint64_t row = 0;
        for (int x = 0; x < width; ++x)
            row |= std::uint64_t(!map.Opaque(x, y)) << x;
        transparent[std::size_t(y)] = row;
        // The border: the first and last column of every row, and the whole first and last row.
        const std::uint64_t border = (y == 0 || y == height - 1) ? all : (std::uint64_t(1) | std::uint64_t(1) << (width - 1));
        reached[std::size_t(y)] = row & border;
    }
    for (bool grew = true; grew;) {
        grew = false;
        auto grow = [&](int y) {
            const std::uint64_t row = transparent[std::size_t(y)];
            std::uint64_t now = reached[std::size_t(y)];
            if (y > 0)
                now |= reached[std::size_t(y - 1)] & row;
            if (y + 1 < height)
                now |= reached[std::size_t(y + 1)] & row;
            // Along the row, through the run each reached pixel is in.
            for (std::uint64_t before = 0; before != now;) {
                before = now;
                now |= ((now << 1) | (now >> 1)) & row;
            }
            grew = grew || now != reached[std::size_t(y)];
            reached[std::size_t(y)] = now;
        };
        for (int y = 0; y < height; ++y)
            grow(y);
        for (int y = height - 1; y >= 0; --y)
            grow(y);
    }
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (reached[std::size_t(y)] >> x & 1)
                seen[std::size_t(y) * std::size_t(width) + std::size_t(x)] = 1;
}

std::vector<std::vector<TPixel>> Holes(const TIconMap& map)
{
    const int width = map.Width(), height = map.Height();
    std::vector<std::uint8_t> seen(std::size_t(width) * std::size_t(height));
    auto index = [&](int x, int y) { return std::size_t(y) * std::size_t(width) + std::size_t(x); };
    std::vector<TPixel> pending;
    // Floods the transparent region of each start through 4 neighbours, into `region` when given.
    auto flood = [&](std::vector<TPixel>* region) {
        while (!pending.empty()) {
            const TPixel at = pending.back();
            pending.pop_back();
            if (region)
                region->push_back(at);
            for (const auto& [dx, dy] : std::array<std::pair<int, int>, 4>{{{1, 0}, {-1, 0}, {0, 1}, {0, -1}}}) {
                const int nx = at.x + dx, ny = at.y + dy;
                if (map.Inside(nx, ny) && !map.Opaque(nx, ny) && !seen[index(nx, ny)]) {
                    seen[index(nx, ny)] = 1;
                    pending.push_back({nx, ny});
                }
            }
        }
    };
    // What touches the border is the background, flooded once; whatever transparent is left is a hole.
    auto start = [&](int x, int y) {
        if (!map.Opaque(x, y) && !seen[index(x, y)]) {
            seen[index(x, y)] = 1;
            pending.push_back({x, y});
        }
    };
    if (width <= 64) {
        MarkBackground(map, seen);
    } else {
        for (int x = 0; x < width; ++x) {
            start(x, 0);
            start(x, height - 1);
        }
        for (int y = 0; y < height; ++y) {
            start(0, y);
            start(width - 1, y);
        }
        flood(nullptr);
    }
    std::vector<std::vector<TPixel>> holes;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            if (map.Opaque(x, y) || seen[index(x, y)])
                continue;
            std::vector<TPixel> region;
            start(x, y);
            flood(&region);
            std::sort(region.begin(), region.end(), [](const TPixel& a, const TPixel& b) {
                return a.y != b.y ? a.y < b.y : a.x < b.x;
            });
            holes.push_back(std::move(region));
        }
    return holes;
}

bool ReplaceIcon(TImageList& imageList, int index, const TBitmap& before, const TBitmap& after)
{
    if (after == before)
        return false;
    imageList.ReplaceMasked(index, after, clFuchsia);
    return true;
}

}  // namespace

TIconFindings InspectIcon(const TBitmap& icon)
{
    const TIconMap map(icon);
    TIconFindings findings;
    bool anyOpaque = false;
    bool anyTransparent = false;
    for (int y = 0; y < map.Height(); ++y) {
        const TColor* row = icon.ScanLine(y);
        for (int x = 0; x < map.Width(); ++x) {
            const TColor color = row[x];
            if (color == clFuchsia) {
                anyTransparent = true;
                continue;
            }
            anyOpaque = true;
            // Only an edge pixel can be fringe; a near-key colour is rare; most pixels are neither.
            const bool nearKey = 255 - int(GetRValue(color)) <= kNearKeyDistance && int(GetGValue(color)) <= kNearKeyDistance &&
                                 255 - int(GetBValue(color)) <= kNearKeyDistance;
            if (!nearKey && !map.Edge(x, y))
                continue;
            if (map.FringeShare(x, y))
                findings.fringe.push_back({x, y});
            else if (nearKey)
                findings.nearKey.push_back({x, y});
        }
    }
    findings.empty = !anyOpaque;
    // Holes are transparent, so an icon without a transparent pixel has none.
    if (anyOpaque && anyTransparent)
        findings.holes = Holes(map);
    return findings;
}

std::string FindingsSummary(const TIconFindings& findings)
{
    std::string summary;
    auto add = [&](std::size_t count, const char* one, const char* many) {
        if (count)
            summary += (summary.empty() ? "" : ", ") + std::to_string(count) + " " + (count == 1 ? one : many);
    };
    if (findings.empty)
        summary = "empty";
    add(findings.fringe.size(), "fringe pixel", "fringe pixels");
    add(findings.nearKey.size(), "near-key pixel", "near-key pixels");
    add(findings.holes.size(), "hole", "holes");
    return summary;
}

TIconFindings InspectIcon(const TImageList& imageList, int index)
{
    return InspectIcon(RenderSlotIcon(imageList, index));
}

TBitmap Defringe(const TBitmap& icon, TColor matte)
{
    const TIconMap map(icon);
    TBitmap mended = icon;
    for (int y = 0; y < map.Height(); ++y)
        for (int x = 0; x < map.Width(); ++x) {
            const std::optional<double> share = map.FringeShare(x, y);
            if (!share)
                continue;
            if (*share < 0.5) {
                mended.SetPixel(x, y, clFuchsia);
                continue;
            }
            const TColor artwork = *map.ArtworkColourBeside(x, y);
            const TRgba pixel{GetRValue(artwork), GetGValue(artwork), GetBValue(artwork),
                              std::uint8_t(std::lround(std::min(*share, 1.0) * 255))};
            const TColor color = CompositeOverMatte(pixel, matte);
            mended.SetPixel(x, y, OffKey(color));
        }
    return mended;
}

TBitmap SnapNearKey(const TBitmap& icon)
{
    const TIconMap map(icon);
    TBitmap snapped = icon;
    for (int y = 0; y < map.Height(); ++y)
        for (int x = 0; x < map.Width(); ++x)
            if (map.NearKey(x, y))
                snapped.SetPixel(x, y, clFuchsia);
    return snapped;
}

namespace {

// The colour that `pixel` is a blend of with the key at `alpha` (0 to 1), each channel kept in range.
TRgba UnblendFromKey(TColor pixel, double alpha)
{
    auto channel = [&](std::uint8_t value, std::uint8_t key) {
        return std::uint8_t(std::clamp(std::lround((value - (1 - alpha) * key) / alpha), 0L, 255L));
    };
    return {channel(GetRValue(pixel), 255), channel(GetGValue(pixel), 0), channel(GetBValue(pixel), 255),
            std::uint8_t(std::lround(alpha * 255))};
}

}  // namespace

TRgbaPicture UnflattenIcon(const TBitmap& icon)
{
    const TIconMap map(icon);
    TRgbaPicture source(map.Width(), map.Height());
    for (int y = 0; y < map.Height(); ++y)
        for (int x = 0; x < map.Width(); ++x) {
            const TColor pixel = map.Color(x, y);
            if (!map.Opaque(x, y))
                continue;  // transparent, as made
            if (const std::optional<double> share = map.FringeShare(x, y)) {
                source.SetPixel(x, y, UnblendFromKey(pixel, std::max(*share, 1.0 / 255)));
                continue;
            }
            if (map.NearKey(x, y)) {
                // The least alpha: the largest of the channels' distances from the key's.
                const int least = std::max({255 - GetRValue(pixel), int(GetGValue(pixel)), 255 - GetBValue(pixel)});
                source.SetPixel(x, y, UnblendFromKey(pixel, std::max(least, 1) / 255.0));
                continue;
            }
            source.SetPixel(x, y, OpaqueRgba(pixel));
        }
    return source;
}

bool DefringeIcon(TImageList& imageList, int index, TColor matte)
{
    const TBitmap icon = RenderSlotIcon(imageList, index);
    // Mending one ring can bare the next, where a halo filled a gap in thin artwork.
    TBitmap mended = icon;
    for (int pass = 0; pass < kDefringePasses; ++pass) {
        TBitmap next = Defringe(mended, matte);
        if (next == mended)
            break;
        mended = std::move(next);
    }
    return ReplaceIcon(imageList, index, icon, mended);
}

bool SnapNearKeyIcon(TImageList& imageList, int index)
{
    const TBitmap icon = RenderSlotIcon(imageList, index);
    return ReplaceIcon(imageList, index, icon, SnapNearKey(icon));
}
