#include "doctor/contrast.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <vector>

namespace {

// sRGB to linear light, a table of the 256 levels.
const std::array<double, 256>& LinearLevels()
{
    static const std::array<double, 256> levels = [] {
        std::array<double, 256> table {};
        for (std::size_t level = 0; level < table.size(); ++level) {
            const double s = double(level) / 255.0;
            table[level] = s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
        }
        return table;
    }();
    return levels;
}

double LabCurve(double t)
{
    constexpr double kEpsilon = 216.0 / 24389.0;
    constexpr double kKappa = 24389.0 / 27.0;
    return t > kEpsilon ? std::cbrt(t) : (kKappa * t + 16.0) / 116.0;
}

// sRGB's primaries to XYZ, relative to the D65 white.
TColourLab Lab(TColor colour)
{
    const auto& linear = LinearLevels();
    const double r = linear[GetRValue(colour)];
    const double g = linear[GetGValue(colour)];
    const double b = linear[GetBValue(colour)];
    const double x = LabCurve((0.4124564 * r + 0.3575761 * g + 0.1804375 * b) / 0.95047);
    const double y = LabCurve(0.2126729 * r + 0.7151522 * g + 0.0721750 * b);
    const double z = LabCurve((0.0193339 * r + 0.1191920 * g + 0.9503041 * b) / 1.08883);
    return {116.0 * y - 16.0, 500.0 * (x - y), 200.0 * (y - z)};
}

double Distance(const TColourLab& p, const TColourLab& q)
{
    return std::hypot(p.lightness - q.lightness, p.a - q.a, p.b - q.b);
}

// No colour of 24 bits, with its measure below it, is all ones.
constexpr std::uint32_t kUnknown = ~std::uint32_t(0);

}  // namespace

double ColourDifference(TColor a, TColor b)
{
    return Distance(Lab(a), Lab(b));
}

double IconContrast(const TBitmap& icon, TColor face)
{
    std::vector<double> differences;
    for (int y = 0; y < icon.Height(); ++y) {
        const TColor* row = icon.ScanLine(y);
        for (int x = 0; x < icon.Width(); ++x)
            if (row[x] != clFuchsia)
                differences.push_back(ColourDifference(row[x], face));
    }
    if (differences.empty())
        return 0;
    const std::size_t reaching = std::min<std::size_t>(differences.size(), kContrastPixels);
    const auto nth = differences.begin() + std::ptrdiff_t(reaching - 1);
    std::nth_element(differences.begin(), nth, differences.end(), std::greater<>());
    return *nth;
}

bool LowContrast(const TBitmap& icon, TColor face)
{
    return TContrastMeter(face).LowContrast(icon);
}

// Enough room for the colours of a theme's worth of icons, in a processor's nearest cache.
constexpr std::size_t kKnownColours = 4096;

TContrastMeter::TContrastMeter(TColor face) : face_(Lab(face)), known_(kKnownColours, kUnknown)
{
}

std::uint32_t TContrastMeter::Measure(TColor colour)
{
    const std::uint32_t rgb = colour & 0xFFFFFF;
    // Fibonacci hashing: the top 12 bits of the product, spread over all of the colour's.
    std::uint32_t& known = known_[(rgb * 2654435761u) >> 20];
    if (known >> 2 == rgb)
        return known & 3;
    const double difference = Distance(Lab(colour), face_);
    const std::uint32_t measure =
        (difference > 0 ? kDiffers : 0) | (difference >= kLowContrastDifference ? kStandsOut : 0);
    known = rgb << 2 | measure;
    return measure;
}

// IconContrast's k-th largest difference, k the least of kContrastPixels and the opaque pixels,
// is at least the threshold when k pixels reach it, and above 0 when k pixels differ at all: so
// counting answers what sorting did, and kContrastPixels that reach it answer for any k.
bool TContrastMeter::LowContrast(const TBitmap& icon)
{
    int opaque = 0, differing = 0, standing = 0;
    for (int y = 0; y < icon.Height(); ++y) {
        const TColor* row = icon.ScanLine(y);
        for (int x = 0; x < icon.Width(); ++x) {
            if (row[x] == clFuchsia)
                continue;
            ++opaque;
            const std::uint32_t measure = Measure(row[x]);
            differing += int(measure & kDiffers);
            if (measure & kStandsOut && ++standing == kContrastPixels)
                return false;
        }
    }
    const int reaching = std::min(opaque, kContrastPixels);
    return opaque > 0 && differing >= reaching && standing < reaching;
}

std::string LowContrastText(TToolbar toolbar)
{
    return "low contrast against the " + std::string(ToolbarName(toolbar)) + " toolbar";
}
