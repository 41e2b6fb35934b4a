/*
 * Fits artwork into a transparent square, either resampled or at its own size. The resampling
 * first works out, for columns and rows apart, which source pixels each target pixel covers and by
 * how much; the product of a row weight and a column weight is then the area shared with one
 * source pixel. Colours are summed by area times alpha and divided by the summed alpha, which
 * brings them back to straight alpha.
 */
#include "scale.h"

#include "errors.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// How much of each source pixel falls into one target pixel, along one axis.
struct TCoverage {
    int first = 0;  // the first source pixel covered
    std::vector<double> weights;  // one a source pixel from `first` on, in source pixels
};

// Target pixel i covers the source span [i·from/to, (i+1)·from/to).
std::vector<TCoverage> AxisCoverage(int from, int to)
{
    std::vector<TCoverage> axis(static_cast<std::size_t>(to));
    // Going from 3 pixels to 2, the step is 1.5: target 0 gets first 0 with weights 1 and 0.5,
    // target 1 gets first 1 with weights 0.5 and 1. Enlarging works the same way: from 2 to 4,
    // each target pixel has one weight of 0.5.
    const double step = double(from) / double(to);
    for (int i = 0; i < to; ++i) {
        const double start = i * step;
        const double end = (i + 1) * step;
        TCoverage& cover = axis[std::size_t(i)];
        cover.first = int(std::floor(start));
        // The test against `from` keeps a last `end` that rounding pushed past the edge from
        // reaching a pixel that is not there.
        for (int source = cover.first; source < from && source < end; ++source)
            cover.weights.push_back(std::min(end, source + 1.0) - std::max(start, double(source)));
    }
    return axis;
}

std::uint8_t ToByte(double value)
{
    return std::uint8_t(std::clamp(std::lround(value), 0L, 255L));
}

}  // namespace

TRgbaPicture ScaleToSquare(const TRgbaPicture& picture, int side)
{
    TRgbaPicture square(side, side);
    // Leaves before the divisions below, which need sizes above zero.
    if (picture.Width() <= 0 || picture.Height() <= 0 || side <= 0)
        return square;
    const int longer = std::max(picture.Width(), picture.Height());
    // A very long picture keeps at least one pixel of its short side: 100 × 1 into 32 gives a
    // height of 0.32, rounded to 0 and raised to 1.
    const int width = std::max(1, int(std::lround(double(picture.Width()) * side / longer)));
    const int height = std::max(1, int(std::lround(double(picture.Height()) * side / longer)));
    // An odd spare pixel goes to the right or the bottom: a width of 21 in 32 leaves 5 on the left
    // and 6 on the right.
    const int left = (side - width) / 2;
    const int top = (side - height) / 2;
    const std::vector<TCoverage> columns = AxisCoverage(picture.Width(), width);
    const std::vector<TCoverage> rows = AxisCoverage(picture.Height(), height);
    // Source pixels under one target pixel, clear ones included, so that alpha / area is the mean
    // alpha. Halving both sides gives 4; two opaque and two clear pixels then make 510 / 4 =
    // 127.5, stored as 128.
    const double area = double(picture.Width()) / width * double(picture.Height()) / height;

    for (int y = 0; y < height; ++y) {
        const TCoverage& row = rows[std::size_t(y)];
        for (int x = 0; x < width; ++x) {
            const TCoverage& column = columns[std::size_t(x)];
            double alpha = 0, red = 0, green = 0, blue = 0;
            for (std::size_t dy = 0; dy < row.weights.size(); ++dy) {
                const TRgba* in = picture.ScanLine(row.first + int(dy)) + column.first;
                for (std::size_t dx = 0; dx < column.weights.size(); ++dx) {
                    const double weight = row.weights[dy] * column.weights[dx] * in[dx].alpha;
                    alpha += weight;
                    red += weight * in[dx].red;
                    green += weight * in[dx].green;
                    blue += weight * in[dx].blue;
                }
            }
            // Only clear pixels lie under this one: it stays transparent, and the colours are not
            // divided by zero.
            if (alpha <= 0)
                continue;
            square.SetPixel(left + x, top + y,
                            {ToByte(red / alpha), ToByte(green / alpha), ToByte(blue / alpha), ToByte(alpha / area)});
        }
    }
    return square;
}

TRgbaPicture CentreInSquare(const TRgbaPicture& picture, int side)
{
    // Once this has passed, both offsets are zero or more and each copied row stays inside its row
    // of the square.
    if (picture.Width() > side || picture.Height() > side)
        throw EInvalidImageSize();
    TRgbaPicture square(side, side);
    const int left = (side - picture.Width()) / 2;
    const int top = (side - picture.Height()) / 2;
    for (int y = 0; y < picture.Height(); ++y)
        std::copy_n(picture.ScanLine(y), picture.Width(), square.ScanLine(top + y) + left);
    return square;
}
