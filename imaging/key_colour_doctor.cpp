#include "key_colour_doctor.h"

#include "matte.h"
#include "skin_strip.h"

#include <array>
#include <cmath>
#include <algorithm>
#include <optional>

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

// The icon's opacity and edges, worked out once for all the findings.
class TIconMap {
public:
    explicit TIconMap(const TBitmap& icon) : icon_(icon), width_(icon.Width()), height_(icon.Height())
    {
        edge_.resize(std::size_t(width_) * std::size_t(height_));
        for (int y = 0; y < height_; ++y)
            for (int x = 0; x < width_; ++x)
                edge_[Index(x, y)] = Opaque(x, y) && TouchesTransparent(x, y);
    }

    int Width() const { return width_; }
    int Height() const { return height_; }
    TColor Color(int x, int y) const { return icon_.Pixel(x, y); }
    bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }
    bool Opaque(int x, int y) const { return icon_.Pixel(x, y) != clFuchsia; }
    bool Edge(int x, int y) const { return edge_[Index(x, y)]; }
    bool Interior(int x, int y) const { return Opaque(x, y) && !Edge(x, y); }

    std::optional<TColor> ArtworkColourBeside(int x, int y) const
    {
        std::optional<TColor> best;
        int bestDistance = 0;
        for (int dy = -kFringeSearchRadius; dy <= kFringeSearchRadius; ++dy)
            for (int dx = -kFringeSearchRadius; dx <= kFringeSearchRadius; ++dx) {
                const int distance = dx * dx + dy * dy;
                if (!Inside(x + dx, y + dy) || !Interior(x + dx, y + dy) || (best && distance >= bestDistance))
                    continue;
                best = Color(x + dx, y + dy);
                bestDistance = distance;
            }
        return best;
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

    bool NearKey(int x, int y) const
    {
        const TColor color = Color(x, y);
        return Opaque(x, y) && std::abs(int(GetRValue(color)) - 255) <= kNearKeyDistance &&
               int(GetGValue(color)) <= kNearKeyDistance && std::abs(int(GetBValue(color)) - 255) <= kNearKeyDistance &&
               !FringeShare(x, y);
    }

private:
    std::size_t Index(int x, int y) const { return std::size_t(y) * std::size_t(width_) + std::size_t(x); }
    bool TouchesTransparent(int x, int y) const
    {
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if ((dx || dy) && Inside(x + dx, y + dy) && !Opaque(x + dx, y + dy))
                    return true;
        return false;
    }

    const TBitmap& icon_;
    int width_;
    int height_;
    std::vector<bool> edge_;
};

std::vector<std::vector<TPixel>> Holes(const TIconMap& map)
{
    std::vector<std::vector<TPixel>> holes;
    std::vector<bool> seen(std::size_t(map.Width()) * std::size_t(map.Height()));
    auto index = [&](int x, int y) { return std::size_t(y) * std::size_t(map.Width()) + std::size_t(x); };
    for (int y = 0; y < map.Height(); ++y)
        for (int x = 0; x < map.Width(); ++x) {
            if (map.Opaque(x, y) || seen[index(x, y)])
                continue;
            std::vector<TPixel> region;
            bool border = false;
            std::vector<TPixel> pending{{x, y}};
            seen[index(x, y)] = true;
            while (!pending.empty()) {
                const TPixel at = pending.back();
                pending.pop_back();
                region.push_back(at);
                border = border || at.x == 0 || at.y == 0 || at.x == map.Width() - 1 || at.y == map.Height() - 1;
                for (const auto& [dx, dy] : std::array<std::pair<int, int>, 4>{{{1, 0}, {-1, 0}, {0, 1}, {0, -1}}}) {
                    const int nx = at.x + dx, ny = at.y + dy;
                    if (map.Inside(nx, ny) && !map.Opaque(nx, ny) && !seen[index(nx, ny)]) {
                        seen[index(nx, ny)] = true;
                        pending.push_back({nx, ny});
                    }
                }
            }
            if (border)
                continue;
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
    for (int y = 0; y < map.Height(); ++y)
        for (int x = 0; x < map.Width(); ++x) {
            anyOpaque = anyOpaque || map.Opaque(x, y);
            if (map.FringeShare(x, y))
                findings.fringe.push_back({x, y});
            else if (map.NearKey(x, y))
                findings.nearKey.push_back({x, y});
        }
    findings.empty = !anyOpaque;
    if (anyOpaque)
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
