#include "doctor/key_colour_doctor.h"

#include "doctor/fringe_finder.h"
#include "doctor/near_key.h"

#include "matte.h"
#include "shared_among_cores.h"
#include "skin_strip.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <vector>

namespace {

// Which pixels of the icon are transparent, and which the background reaches through: the key
// colour, and fringe that a defringe makes transparent. Faint rings round a shape (a filter's
// ringing, a glow's last trace) enclose no hole: the key inside them is not inside the artwork.
class TIconMap {
public:
    TIconMap(const TBitmap& icon, const std::vector<TKeyBlend>& blends)
        : width_(icon.Width()), height_(icon.Height()), transparent_(std::size_t(width_) * std::size_t(height_)),
          open_(transparent_.size())
    {
        for (int y = 0; y < height_; ++y) {
            const TColor* row = icon.ScanLine(y);
            for (int x = 0; x < width_; ++x) {
                transparent_[Index(x, y)] = row[x] == clFuchsia;
                open_[Index(x, y)] = transparent_[Index(x, y)] || ClearedByDefringe(blends[Index(x, y)]);
            }
        }
    }

    int Width() const { return width_; }
    int Height() const { return height_; }
    bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }
    bool Transparent(int x, int y) const { return transparent_[Index(x, y)]; }
    bool Open(int x, int y) const { return open_[Index(x, y)]; }

private:
    std::size_t Index(int x, int y) const { return std::size_t(y) * std::size_t(width_) + std::size_t(x); }

    int width_;
    int height_;
    std::vector<std::uint8_t> transparent_;
    std::vector<std::uint8_t> open_;
};

// An icon's transparent pixels, a row a word, for an icon no wider than 64 pixels.
using TRowBits = std::vector<std::uint64_t>;

// Each bit of `seeds` carried along `row` through the run of set bits it is in, both ways: six
// doubling steps each way cover a run of 64.
std::uint64_t FillRuns(std::uint64_t seeds, std::uint64_t row)
{
    std::uint64_t up = seeds, down = seeds, upRun = row, downRun = row;
    for (int step = 1; step < 64; step *= 2) {
        up |= upRun & (up << step);
        upRun &= upRun << step;
        down |= downRun & (down >> step);
        downRun &= downRun >> step;
    }
    return (up | down) & row;
}

// The open pixels (TIconMap) joined to the border through their 4 neighbours: grown a whole row at
// a time, down and up again, until it holds.
TRowBits Background(const TRowBits& transparent, int width)
{
    const int height = int(transparent.size());
    const std::uint64_t all = width == 64 ? ~std::uint64_t(0) : (std::uint64_t(1) << width) - 1;
    const std::uint64_t sides = std::uint64_t(1) | std::uint64_t(1) << (width - 1);
    TRowBits reached(transparent.size());
    for (int y = 0; y < height; ++y)
        reached[std::size_t(y)] = transparent[std::size_t(y)] & (y == 0 || y == height - 1 ? all : sides);
    for (bool grew = true; grew;) {
        grew = false;
        auto grow = [&](int y) {
            const std::uint64_t row = transparent[std::size_t(y)];
            std::uint64_t now = reached[std::size_t(y)];
            if (y > 0)
                now |= reached[std::size_t(y - 1)] & row;
            if (y + 1 < height)
                now |= reached[std::size_t(y + 1)] & row;
            now = FillRuns(now, row);
            grew = grew || now != reached[std::size_t(y)];
            reached[std::size_t(y)] = now;
        };
        for (int y = 0; y < height; ++y)
            grow(y);
        for (int y = height - 1; y >= 0; --y)
            grow(y);
        // Most icons have no hole: once every open pixel is reached, no pass more can grow it.
        grew = grew && reached != transparent;
    }
    return reached;
}

// The holes of an icon wider than 64 pixels: what touches the border is the background, flooded
// once through the open pixels; the transparent pixels of whatever open region is left are a hole.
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
            for (const auto& [dx, dy] : std::array<std::pair<int, int>, 4> {{{1, 0}, {-1, 0}, {0, 1}, {0, -1}}}) {
                const int nx = at.x + dx, ny = at.y + dy;
                if (map.Inside(nx, ny) && map.Open(nx, ny) && !seen[index(nx, ny)]) {
                    seen[index(nx, ny)] = 1;
                    pending.push_back({nx, ny});
                }
            }
        }
    };
    auto start = [&](int x, int y) {
        if (map.Open(x, y) && !seen[index(x, y)]) {
            seen[index(x, y)] = 1;
            pending.push_back({x, y});
        }
    };
    for (int x = 0; x < width; ++x) {
        start(x, 0);
        start(x, height - 1);
    }
    for (int y = 0; y < height; ++y) {
        start(0, y);
        start(width - 1, y);
    }
    flood(nullptr);
    std::vector<std::vector<TPixel>> holes;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            if (!map.Transparent(x, y) || seen[index(x, y)])
                continue;
            std::vector<TPixel> region;
            start(x, y);
            flood(&region);
            std::erase_if(region, [&](const TPixel& pixel) { return !map.Transparent(pixel.x, pixel.y); });
            std::sort(region.begin(), region.end(),
                      [](const TPixel& a, const TPixel& b) { return a.y != b.y ? a.y < b.y : a.x < b.x; });
            holes.push_back(std::move(region));
        }
    return holes;
}

// The holes of an icon whose rows fit a word each, and whose `background` is known to leave some:
// each open region left, from its first transparent pixel in row order, flooded through 4
// neighbours a bit at a time; its transparent pixels, read from its row words, are in row order.
std::vector<std::vector<TPixel>> HolesOfRows(const TRowBits& transparent, const TRowBits& open,
                                             const TRowBits& background, int width)
{
    const int height = int(open.size());
    TRowBits seen = background, region(open.size());
    std::vector<TPixel> pending;
    auto start = [&](int x, int y) {
        const std::uint64_t bit = std::uint64_t(1) << x;
        if ((open[std::size_t(y)] & bit) && !(seen[std::size_t(y)] & bit)) {
            seen[std::size_t(y)] |= bit;
            region[std::size_t(y)] |= bit;
            pending.push_back({x, y});
        }
    };
    std::vector<std::vector<TPixel>> holes;
    for (int y = 0; y < height; ++y)
        while (const std::uint64_t left = transparent[std::size_t(y)] & ~seen[std::size_t(y)]) {
            int top = y, bottom = y;
            start(std::countr_zero(left), y);
            while (!pending.empty()) {
                const TPixel at = pending.back();
                pending.pop_back();
                top = std::min(top, at.y);
                bottom = std::max(bottom, at.y);
                if (at.x + 1 < width)
                    start(at.x + 1, at.y);
                if (at.x > 0)
                    start(at.x - 1, at.y);
                if (at.y + 1 < height)
                    start(at.x, at.y + 1);
                if (at.y > 0)
                    start(at.x, at.y - 1);
            }
            std::vector<TPixel>& hole = holes.emplace_back();
            for (int row = top; row <= bottom; ++row) {
                for (std::uint64_t bits = region[std::size_t(row)] & transparent[std::size_t(row)]; bits;
                     bits &= bits - 1)
                    hole.push_back({std::countr_zero(bits), row});
                region[std::size_t(row)] = 0;
            }
        }
    return holes;
}

}  // namespace

TIconInspector::TIconInspector() : tables_(std::make_unique<TFinderTables>())
{
}

TIconInspector::~TIconInspector() = default;

TIconFindings InspectIcon(const TBitmap& icon)
{
    return TIconInspector().Inspect(icon);
}

TIconFindings TIconInspector::Inspect(const TImageList& imageList, int index)
{
    return Inspect(RenderSlotIcon(imageList, index));
}

TIconFindings TIconInspector::Inspect(const TBitmap& icon)
{
    const std::vector<TKeyBlend>& blends = FindFringe(icon, *tables_);
    const int width = icon.Width();
    TIconFindings findings;
    findings.fringe.reserve(tables_->blendsSet.size());
    // The transparent and the open pixels (TIconMap) a row a word, for the holes of icons that fit one.
    const bool rowsFit = width <= 64;
    TRowBits transparent(rowsFit ? std::size_t(icon.Height()) : 0), open(transparent.size());
    bool anyOpaque = false;
    bool anyTransparent = false;
    for (int y = 0, at = 0; y < icon.Height(); ++y) {
        const TColor* row = icon.ScanLine(y);
        std::uint64_t bits = 0, openBits = 0;
        for (int x = 0; x < width; ++x, ++at) {
            const TColor color = row[x];
            if (color == clFuchsia) {
                anyTransparent = true;
                bits |= std::uint64_t(1) << (x & 63);
                continue;
            }
            anyOpaque = true;
            const TKeyBlend& blend = blends[std::size_t(at)];
            if (blend.fringe)
                findings.fringe.push_back({x, y});
            else if (NearKey(color, blend))
                findings.nearKey.push_back({x, y});
            if (ClearedByDefringe(blend))
                openBits |= std::uint64_t(1) << (x & 63);
        }
        if (rowsFit) {
            transparent[std::size_t(y)] = bits;
            open[std::size_t(y)] = bits | openBits;
        }
    }
    findings.empty = !anyOpaque;
    // Holes are transparent, so an icon without a transparent pixel has none.
    if (!anyOpaque || !anyTransparent)
        return findings;
    if (!rowsFit) {
        findings.holes = Holes(TIconMap(icon, blends));
        return findings;
    }
    const TRowBits background = Background(open, width);
    for (std::size_t y = 0; y < transparent.size(); ++y)
        if (transparent[y] & ~background[y]) {
            findings.holes = HolesOfRows(transparent, open, background, width);
            break;
        }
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
    return TIconInspector().Inspect(imageList, index);
}

std::vector<TIconFindings> InspectIcons(const TImageList& imageList)
{
    std::vector<TIconFindings> findings(std::size_t(std::max(imageList.Count(), 0)));
    ShareAmongCores(imageList.Count(), kLeastIconsAThread, [&](int first, int last) {
        TIconInspector inspector;  // this thread's own
        for (int index = first; index < last; ++index)
            findings[std::size_t(index)] = inspector.Inspect(imageList, index);
    });
    return findings;
}
