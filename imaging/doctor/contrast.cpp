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

}  // namespace

double RelativeLuminance(TColor colour)
{
    const auto& linear = LinearLevels();
    return 0.2126 * linear[GetRValue(colour)] + 0.7152 * linear[GetGValue(colour)] + 0.0722 * linear[GetBValue(colour)];
}

double ContrastRatio(TColor a, TColor b)
{
    const double la = RelativeLuminance(a);
    const double lb = RelativeLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

double IconContrast(const TBitmap& icon, TColor face)
{
    std::vector<double> ratios;
    for (int y = 0; y < icon.Height(); ++y) {
        const TColor* row = icon.ScanLine(y);
        for (int x = 0; x < icon.Width(); ++x)
            if (row[x] != clFuchsia)
                ratios.push_back(ContrastRatio(row[x], face));
    }
    if (ratios.empty())
        return 0;
    const std::size_t reaching = std::min<std::size_t>(ratios.size(), kContrastPixels);
    const auto nth = ratios.begin() + std::ptrdiff_t(reaching - 1);
    std::nth_element(ratios.begin(), nth, ratios.end(), std::greater<>());
    return *nth;
}

bool LowContrast(const TBitmap& icon, TColor face)
{
    const double contrast = IconContrast(icon, face);
    return contrast > 0 && contrast < kLowContrastRatio;
}

std::string LowContrastText(TToolbar toolbar)
{
    return "low contrast against the " + std::string(ToolbarName(toolbar)) + " toolbar";
}
