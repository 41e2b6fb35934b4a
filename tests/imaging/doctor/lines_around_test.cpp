#include "doctor/lines_around.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cmath>
#include <random>

using namespace key_blend;

namespace {

// A pixel's window on its own: a 5 × 5 grid, the pixel in its middle, each cell's line squared
// as the fringe finder's tables hold it.
struct TWindow {
    std::array<TColor, kWindowCells> colour {};
    std::array<std::int32_t, kWindowCells> length2 {};

    void Set(int cell, TColor value)
    {
        colour[std::size_t(cell)] = value;
        const TLevels levels = LevelsFromKey(value);
        const int squared = Dot(levels, levels);
        length2[std::size_t(cell)] = squared >= int(kFringeMinContrast * kFringeMinContrast) ? squared : 0;
    }
    TWindowGrids Grids() const { return {colour.data(), length2.data(), kWindowSide}; }
};

TColor Clamped(double red, double green, double blue)
{
    auto level = [](double value) { return std::uint8_t(std::clamp(std::lround(value), 0L, 255L)); };
    return RGB(level(red), level(green), level(blue));
}

// A colour at `share` along the line from the key to `artwork`, `away` levels off it.
TColor AlongTheLine(TColor artwork, double share, double away, std::mt19937& random)
{
    const TVector line = Of(artwork) - kKey;
    // Some direction across the line: a random one less its part along the line.
    std::normal_distribution<double> normal;
    TVector across {normal(random), normal(random), normal(random)};
    across = across - line * (Dot(across, line) / Dot(line, line));
    const double length = std::sqrt(Dot(across, across));
    const TVector p = kKey + line * share + (length > 0 ? across * (away / length) : TVector {});
    return Clamped(p.red, p.green, p.blue);
}

}  // namespace

TEST(LinesAround, RulesOutAtALookOnlyWhatTheExactTestRulesOutAndTellsTheSameRepeats)
{
    // Windows of a few colours, so that colours repeat next to each other and further apart, with
    // the key and colours too near it that lend no line; the pixel lies on, beside and just past
    // the lines of some of them, at shares and distances about the exact test's bounds.
    std::mt19937 random(45);
    std::uniform_int_distribution<int> level(0, 255), pick(0, 5);
    std::uniform_real_distribution<double> shareNear(-0.03, 0.03), awayNear(-3.0, 3.0), anyShare(-0.1, 1.0),
        anyAway(0.0, 60.0);
    long cases = 0, extraTries = 0, exactTries = 0, surelyOnTheLine = 0;
    for (int window = 0; window < 40000; ++window) {
        std::array<TColor, 6> palette {clFuchsia, RGB(250, 10, 250)};
        for (std::size_t colour = 2; colour < palette.size(); ++colour)
            palette[colour] =
                RGB(std::uint8_t(level(random)), std::uint8_t(level(random)), std::uint8_t(level(random)));
        TWindow cells;
        for (int cell = 0; cell < kWindowCells; ++cell)
            cells.Set(cell, palette[std::size_t(pick(random))]);
        const TColor artwork = palette[2 + std::size_t(window % 4)];
        const bool careful = window % 3 == 0;
        const double maximumShare = careful ? kCarefulReading.maximumShare + 1e-4 : kHaloReading.maximumShare;
        // At the largest share, at the line's tolerance, at its slope near the artwork, or anywhere.
        const TLevels line = LevelsFromKey(artwork);
        const double slopeAway = kFringeLineSlope * 0.05 * std::sqrt(double(Dot(line, line)));
        const TColor p = window % 4 == 0
            ? AlongTheLine(artwork, maximumShare + shareNear(random), anyAway(random) / 3, random)
            : window % 4 == 1 ? AlongTheLine(artwork, anyShare(random), kFringeLineTolerance + awayNear(random), random)
            : window % 4 == 2 ? AlongTheLine(artwork, 0.95 + shareNear(random), slopeAway + awayNear(random), random)
                              : AlongTheLine(artwork, anyShare(random), anyAway(random), random);
        cells.Set(kWindowMiddle, p);
        const TLevels offset = LevelsFromKey(p);
        const TLineAsker asker {offset, Dot(offset, offset), maximumShare};
        const TWindowGrids grids = cells.Grids();
        TWindowLines atALook(grids, kWindowMiddle);
        const std::int32_t longest2 = atALook.Longest2();
        const TLinesAround fast = atALook.Lines(asker), exact = LinesAroundExactly(grids, kWindowMiddle, asker);
        ++cases;
        ASSERT_EQ(longest2, LongestLineAroundExactly(grids, kWindowMiddle)) << window;
        // Every line the exact test leaves is tried, and nothing beyond the colours it would test.
        ASSERT_EQ(fast.tries & exact.tries, exact.tries) << window;
        ASSERT_EQ(fast.tries & ~exact.candidates, 0u) << window;
        ASSERT_EQ(fast.onTheLine & ~exact.tries, 0u) << window;
        extraTries += std::popcount(fast.tries & ~exact.tries);
        exactTries += std::popcount(exact.tries);
        surelyOnTheLine += std::popcount(fast.onTheLine);
    }
    // And it does the work it is there for: it rules out nearly all the exact test does, and
    // tells nearly all it leaves as surely on the line.
    EXPECT_GT(exactTries, cases / 4);
    EXPECT_LT(extraTries, exactTries / 50);
    EXPECT_GT(surelyOnTheLine, exactTries * 9 / 10);
}
