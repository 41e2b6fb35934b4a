#include "resampled_shapes.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <functional>
#include <numbers>
#include <optional>

namespace {

constexpr int kSize = 32;
constexpr int kScale = 8;  // drawn at 256 × 256
constexpr int kLarge = kSize * kScale;

struct TFloatColour {
    double red, green, blue;
};

// What covers a point of the large drawing, in icon pixels: the shape's colour there, or nothing.
using TShape = std::function<std::optional<TFloatColour>(double x, double y)>;

TFloatColour Channels(TColor colour)
{
    return {double(GetRValue(colour)), double(GetGValue(colour)), double(GetBValue(colour))};
}

double Sinc(double x)
{
    if (std::abs(x) < 1e-9)
        return 1;
    const double px = std::numbers::pi * x;
    return std::sin(px) / px;
}

// The filter's weight at `d` icon pixels from an icon pixel's centre, and how far it reaches.
double Weight(TResampleFilter filter, double d)
{
    switch (filter) {
    case TResampleFilter::Box:
        return std::abs(d) < 0.5 ? 1 : 0;
    case TResampleFilter::Bilinear:
        return std::max(0.0, 1 - std::abs(d));
    case TResampleFilter::Lanczos:
        return std::abs(d) < 3 ? Sinc(d) * Sinc(d / 3) : 0;
    }
    return 0;
}

// For each icon column (or row), the large columns it takes, from `first` on, and their weights.
struct TTaps {
    int first = 0;
    std::vector<double> weights;
};

std::array<TTaps, kSize> Taps(TResampleFilter filter)
{
    std::array<TTaps, kSize> taps;
    for (int at = 0; at < kSize; ++at) {
        TTaps& tap = taps[std::size_t(at)];
        const int from = std::max(0, (at - 3) * kScale), to = std::min(kLarge, (at + 4) * kScale);
        double total = 0;
        std::vector<double> weights;
        for (int large = from; large < to; ++large)
            weights.push_back(Weight(filter, ((large + 0.5) / kScale - (at + 0.5))));
        for (const double weight : weights)
            total += weight;
        // Only the columns of non-zero weight: `inside` asks which of them the shape covers.
        int first = 0, last = int(weights.size()) - 1;
        while (first <= last && weights[std::size_t(first)] == 0)
            ++first;
        while (last >= first && weights[std::size_t(last)] == 0)
            --last;
        tap.first = from + first;
        for (int k = first; k <= last; ++k)
            tap.weights.push_back(weights[std::size_t(k)] / total);
    }
    return taps;
}

// The shape drawn large (a point sample a large pixel, hard-edged), scaled down in premultiplied
// alpha by `filter`, clamped to what 8 bits a channel hold.
TResampledShape Resample(const std::string& name, const TShape& shape, TResampleFilter filter)
{
    struct TPremultiplied {
        double red = 0, green = 0, blue = 0, alpha = 0;
    };
    std::vector<TPremultiplied> large(std::size_t(kLarge) * kLarge);
    // Covered large pixels counted up to each one, for the icon pixels drawn from the shape alone.
    std::vector<int> covered(std::size_t(kLarge + 1) * (kLarge + 1));
    for (int y = 0; y < kLarge; ++y)
        for (int x = 0; x < kLarge; ++x) {
            const std::optional<TFloatColour> colour = shape((x + 0.5) / kScale, (y + 0.5) / kScale);
            if (colour)
                large[std::size_t(y) * kLarge + std::size_t(x)] = {colour->red, colour->green, colour->blue, 1};
            covered[std::size_t(y + 1) * (kLarge + 1) + std::size_t(x + 1)] = int(colour.has_value()) +
                covered[std::size_t(y) * (kLarge + 1) + std::size_t(x + 1)] +
                covered[std::size_t(y + 1) * (kLarge + 1) + std::size_t(x)] -
                covered[std::size_t(y) * (kLarge + 1) + std::size_t(x)];
        }
    const std::array<TTaps, kSize> taps = Taps(filter);
    std::vector<TPremultiplied> across(std::size_t(kSize) * kLarge);
    for (int y = 0; y < kLarge; ++y)
        for (int x = 0; x < kSize; ++x) {
            const TTaps& tap = taps[std::size_t(x)];
            TPremultiplied sum;
            for (std::size_t k = 0; k < tap.weights.size(); ++k) {
                const TPremultiplied& p = large[std::size_t(y) * kLarge + std::size_t(tap.first) + k];
                const double w = tap.weights[k];
                sum = {sum.red + w * p.red * p.alpha, sum.green + w * p.green * p.alpha,
                       sum.blue + w * p.blue * p.alpha, sum.alpha + w * p.alpha};
            }
            across[std::size_t(y) * kSize + std::size_t(x)] = sum;
        }
    TResampledShape result {name, TRgbaPicture(kSize, kSize), TBitmap(), std::vector<bool>(kSize * kSize)};
    result.overKey.SetSize(kSize, kSize);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            const TTaps& tap = taps[std::size_t(y)];
            TPremultiplied sum;
            for (std::size_t k = 0; k < tap.weights.size(); ++k) {
                const TPremultiplied& p = across[(std::size_t(tap.first) + k) * kSize + std::size_t(x)];
                const double w = tap.weights[k];
                sum = {sum.red + w * p.red, sum.green + w * p.green, sum.blue + w * p.blue, sum.alpha + w * p.alpha};
            }
            // Over the key, each channel is the premultiplied colour plus the key's share of what is
            // left, clamped as an opaque picture's channels are.
            auto overKey = [&](double premultiplied, double key) {
                return std::uint8_t(std::clamp(std::lround(premultiplied + (1 - sum.alpha) * key), 0L, 255L));
            };
            result.overKey.SetPixel(x, y, RGB(overKey(sum.red, 255), overKey(sum.green, 0), overKey(sum.blue, 255)));
            const double alpha = std::clamp(sum.alpha, 0.0, 1.0);
            const auto level = std::uint8_t(std::lround(alpha * 255));
            if (level == 0)
                continue;
            auto channel = [&](double premultiplied) {
                return std::uint8_t(std::clamp(std::lround(premultiplied / alpha), 0L, 255L));
            };
            result.artwork.SetPixel(x, y, {channel(sum.red), channel(sum.green), channel(sum.blue), level});
            const TTaps& column = taps[std::size_t(x)];
            const int x0 = column.first, x1 = column.first + int(column.weights.size());
            const int y0 = tap.first, y1 = tap.first + int(tap.weights.size());
            auto count = [&](int cx, int cy) { return covered[std::size_t(cy) * (kLarge + 1) + std::size_t(cx)]; };
            result.inside[std::size_t(y) * kSize + std::size_t(x)] =
                count(x1, y1) - count(x0, y1) - count(x1, y0) + count(x0, y0) == (x1 - x0) * (y1 - y0);
        }
    return result;
}

double Hypot(double x, double y, double cx, double cy)
{
    return std::hypot(x - cx, y - cy);
}

// The distance from (x, y) to the segment from (ax, ay) to (bx, by).
double ToSegment(double x, double y, double ax, double ay, double bx, double by)
{
    const double dx = bx - ax, dy = by - ay;
    const double t = std::clamp(((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
    return Hypot(x, y, ax + t * dx, ay + t * dy);
}

struct TNamedShape {
    std::string name;
    TShape shape;
};

std::vector<TNamedShape> Shapes(TColor colour, TColor other)
{
    const TFloatColour solid = Channels(colour), far = Channels(other);
    auto plain = [solid](bool covered) { return covered ? std::optional<TFloatColour>(solid) : std::nullopt; };
    std::vector<TNamedShape> shapes;
    shapes.push_back({"disc", [=](double x, double y) { return plain(Hypot(x, y, 16.3, 15.8) < 12.4); }});
    shapes.push_back({"ring", [=](double x, double y) {
                          const double r = Hypot(x, y, 15.7, 16.2);
                          return plain(r < 13.2 && r > 6.8);
                      }});
    shapes.push_back(
        {"gradient", [=](double x, double y) -> std::optional<TFloatColour> {
             // A rounded square, shaded from one colour to the other across it.
             const double dx = std::max(0.0, std::abs(x - 16) - 8), dy = std::max(0.0, std::abs(y - 16) - 8);
             if (std::hypot(dx, dy) >= 4.6)
                 return std::nullopt;
             const double t = std::clamp((x + y - 6) / 52, 0.0, 1.0);
             return TFloatColour {solid.red + t * (far.red - solid.red), solid.green + t * (far.green - solid.green),
                                  solid.blue + t * (far.blue - solid.blue)};
         }});
    // "Ab" in strokes 3.4 pixels wide: straight and slanted edges, and a bowl.
    shapes.push_back({"letters", [=](double x, double y) {
                          constexpr double half = 1.7;
                          const bool a = ToSegment(x, y, 3.5, 26, 9.5, 5) < half ||
                              ToSegment(x, y, 9.5, 5, 15.5, 26) < half || ToSegment(x, y, 6, 18.5, 13, 18.5) < half;
                          const bool b = ToSegment(x, y, 19.5, 4.5, 19.5, 26) < half ||
                              std::abs(Hypot(x, y, 23.2, 20.8) - 4.3) < half;
                          return plain(a || b);
                      }});
    return shapes;
}

}  // namespace

std::vector<TResampledShape> ResampledShapes()
{
    // Each colour with the one its gradient runs to: blue (the disc that rang), red, green, yellow,
    // near black, white, grey, purple, and dark magenta (black over the key at 0.45) to pink.
    const std::pair<TColor, TColor> colours[] = {
        {RGB(30, 90, 200), RGB(60, 200, 230)},  {RGB(200, 40, 40), RGB(250, 210, 60)},
        {RGB(40, 160, 60), RGB(10, 70, 20)},    {RGB(240, 200, 40), RGB(250, 130, 20)},
        {RGB(30, 30, 30), RGB(230, 230, 230)},  {RGB(250, 250, 250), RGB(150, 150, 150)},
        {RGB(128, 128, 128), RGB(40, 40, 40)},  {RGB(150, 50, 170), RGB(90, 30, 120)},
        {RGB(139, 0, 139), RGB(255, 105, 180)},
    };
    const std::pair<TResampleFilter, const char*> filters[] = {
        {TResampleFilter::Box, "box"}, {TResampleFilter::Bilinear, "bilinear"}, {TResampleFilter::Lanczos, "lanczos"}};
    std::vector<TResampledShape> shapes;
    for (const auto& [colour, other] : colours)
        for (const TNamedShape& shape : Shapes(colour, other))
            for (const auto& [filter, filterName] : filters) {
                char name[64];
                std::snprintf(name, sizeof name, "%s %02X%02X%02X, %s", shape.name.c_str(), GetRValue(colour),
                              GetGValue(colour), GetBValue(colour), filterName);
                shapes.push_back(Resample(name, shape.shape, filter));
            }
    return shapes;
}
