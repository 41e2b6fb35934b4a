/*
 * Runs drawing tools on small pictures written as rows of letters and compares the result in the
 * same letters. Drawn() turns letters into pixels and Letters() turns them back, both through
 * Colour(), so a failure prints as a readable picture. Most tools are covered by a table of
 * before, tool and after; separate tests cover repeated turns, the points of a line and a fill
 * that starts outside.
 */
#include "pixel_tools.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

constexpr TRgba kRed {255, 0, 0, 255};
constexpr TRgba kBlue {0, 0, 255, 255};
constexpr TRgba kHalfGreen {0, 255, 0, 128};
// Transparent, but with colour channels left behind by whatever drew it.
constexpr TRgba kClearBlue {0, 0, 255, 0};

TRgba Colour(char letter)
{
    switch (letter) {
    case 'R':
        return kRed;
    case 'B':
        return kBlue;
    case 'g':
        return kHalfGreen;
    case ',':
        return kClearBlue;
    default:
        // '.' arrives here, and so does a letter not listed above: a typing slip in a table row
        // becomes a clear pixel.
        return kClearPixel;
    }
}

// A picture drawn in letters, one string a row: '.' clear, ',' clear with a colour behind it,
// 'R' red, 'B' blue, 'g' half-transparent green.
TRgbaPicture Drawn(const std::vector<std::string>& rows)
{
    // The first row sets the width, so there must be at least one row and the others must not be
    // shorter.
    TRgbaPicture picture(int(rows.front().size()), int(rows.size()));
    for (int y = 0; y < picture.Height(); ++y)
        for (int x = 0; x < picture.Width(); ++x)
            picture.SetPixel(x, y, Colour(rows[std::size_t(y)][std::size_t(x)]));
    return picture;
}

std::vector<std::string> Letters(const TRgbaPicture& picture)
{
    std::vector<std::string> rows;
    for (int y = 0; y < picture.Height(); ++y) {
        std::string row;
        for (int x = 0; x < picture.Width(); ++x) {
            const TRgba pixel = picture.Pixel(x, y);
            // Stays '?' when a pixel has none of the five colours, such as a blend of two, so the
            // comparison fails visibly.
            char letter = '?';
            for (char candidate : {'.', ',', 'R', 'B', 'g'})
                if (pixel == Colour(candidate)) {
                    letter = candidate;
                    break;
                }
            row += letter;
        }
        rows.push_back(row);
    }
    return rows;
}

// The tool changes the picture in place. The name becomes part of the test's name, so it must be
// unique and hold just letters, digits or underscores.
struct Case {
    const char* name;
    std::vector<std::string> before;
    std::function<void(TRgbaPicture&)> tool;
    std::vector<std::string> after;
};

class PixelToolTest : public ::testing::TestWithParam<Case> { };

TEST_P(PixelToolTest, ChangesExactlyThePixelsItShould)
{
    TRgbaPicture picture = Drawn(GetParam().before);
    GetParam().tool(picture);
    EXPECT_EQ(Letters(picture), GetParam().after);
}

// In the outline cases the last argument is the lowest alpha that counts as shape. 'g' has alpha
// 128: with 200 it gets no outline, with 128 it does. The turned pictures can be read off
// directly: clockwise, the left column "R." becomes the top row ".R".
const Case kCases[] = {
    {"LineAcrossWithAPartlyTransparentColour",
     {"....", "....", "...."},
     [](TRgbaPicture& p) {
         // Four points, one for each x, with y running 0, 1, 1, 2.
         DrawLine(p, {0, 0}, {3, 2}, kHalfGreen);
     },
     {"g...", ".gg.", "...g"}},
    {"LinePaintedTwiceIsTheSameAsOnce",
     {"RRR"},
     [](TRgbaPicture& p) {
         // The line sets the colour and does not blend it; blending would make the second pass
         // differ from the first.
         DrawLine(p, {0, 0}, {2, 0}, kHalfGreen);
         DrawLine(p, {2, 0}, {0, 0}, kHalfGreen);
     },
     {"ggg"}},
    {"LineOffThePictureKeepsToIt",
     {"...", "..."},
     [](TRgbaPicture& p) {
         DrawLine(p, {-2, 1}, {5, 1}, kRed);
     },
     {"...", "RRR"}},
    {"EraserLeavesFullyClearPixels",
     {"RgB"},
     [](TRgbaPicture& p) {
         DrawLine(p, {0, 0}, {1, 0}, kClearPixel);
     },
     {"..B"}},
    {"FillTakesTheFourConnectedAreaOnly",
     {"..R..", ".R.R.", "..R..", "R...."},
     [](TRgbaPicture& p) {
         // The pixel touches other clear ones at its corners alone, so a fill that went diagonally
         // would leak out.
         FloodFill(p, {2, 1}, kBlue);
     },
     {"..R..", ".RBR.", "..R..", "R...."}},
    {"FillOfTheClearOutsideGoesRoundCornersByTheSides",
     {"..R..", ".R.R.", "..R..", "R...."},
     [](TRgbaPicture& p) {
         FloodFill(p, {0, 0}, kBlue);
     },
     {"BBRBB", "BR.RB", "BBRBB", "RBBBB"}},
    {"FillCountsEveryClearPixelAsOneColour",
     {".,.R,"},
     [](TRgbaPicture& p) {
         // Starting on ',' the fill also takes '.', because clear pixels match whatever colour
         // lies behind them. It stops at 'R', so the last ',' is not reached.
         FloodFill(p, {1, 0}, kBlue);
     },
     {"BBBR,"}},
    {"FillWithAColourThatStillMatchesEnds",
     {",,R"},
     [](TRgbaPicture& p) {
         // A filled pixel still counts as clear and so still matches the start; a fill that relied
         // on the colour change to mark visited pixels would not end.
         FloodFill(p, {0, 0}, kClearPixel);
     },
     {"..R"}},
    {"ReplaceColourEverywhereButNotItsNeighbours",
     {"RBR", "gRB"},
     [](TRgbaPicture& p) { ReplaceColour(p, kRed, kHalfGreen); },
     {"gBg", "ggB"}},
    {"OutlineClosesAtTheCornersAndLeavesTheShape",
     {".....", ".....", "..R..", ".....", "....."},
     [](TRgbaPicture& p) { AddOutline(p, kBlue, 128); },
     {".....", ".BBB.", ".BRB.", ".BBB.", "....."}},
    {"OutlineGoesOverPixelsTheRuleLeavesOut",
     {"g....", "....R"},
     [](TRgbaPicture& p) { AddOutline(p, kBlue, 200); },
     {"g..BB", "...BR"}},
    {"OutlineCountsAKeptSoftPixelAsShape",
     {"g..", "..."},
     [](TRgbaPicture& p) { AddOutline(p, kRed, 128); },
     {"gR.", "RR."}},
    {"MirrorHorizontally", {"RB.", "g.."}, MirrorHorizontally, {".BR", "..g"}},
    {"MirrorVertically", {"RB.", "g.."}, MirrorVertically, {"g..", "RB."}},
    {"RotateClockwise", {"RB", ".g"}, RotateClockwise, {".R", "gB"}},
    {"RotateAnticlockwise", {"RB", ".g"}, RotateAnticlockwise, {"Bg", "R."}},
    {"MoveRightLosesTheLastColumn", {"RBg", "R.B"}, [](TRgbaPicture& p) { MoveBy(p, 1, 0); }, {".RB", ".R."}},
    {"MoveUp", {"RBg", "R.B"}, [](TRgbaPicture& p) { MoveBy(p, 0, -1); }, {"R.B", "..."}},
};

INSTANTIATE_TEST_SUITE_P(Tools, PixelToolTest, ::testing::ValuesIn(kCases),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(PixelTools, FourQuarterTurnsAndTwoMirrorsGiveThePictureBack)
{
    // No turn or mirror of this picture looks like the picture itself, so a tool that did nothing
    // or too little would show.
    const TRgbaPicture start = Drawn({"RBg", ".R,", "gg."});
    TRgbaPicture picture = start;
    RotateClockwise(picture);
    EXPECT_NE(picture, start);
    for (int turn = 0; turn < 3; ++turn)
        RotateClockwise(picture);
    EXPECT_EQ(picture, start);
    RotateClockwise(picture);
    RotateAnticlockwise(picture);
    MirrorHorizontally(picture);
    MirrorHorizontally(picture);
    EXPECT_EQ(picture, start);
}

TEST(PixelTools, LinePointsStepToANeighbourEachTime)
{
    const std::vector<TPoint> points = LinePoints({5, 1}, {0, 3});
    ASSERT_EQ(points.front(), (TPoint {5, 1}));
    ASSERT_EQ(points.back(), (TPoint {0, 3}));
    // The longer side sets the count: 5 steps in x against 2 in y make 6 points with both ends.
    ASSERT_EQ(points.size(), 6u);
    for (std::size_t at = 1; at < points.size(); ++at) {
        EXPECT_LE(std::abs(points[at].x - points[at - 1].x), 1);
        EXPECT_LE(std::abs(points[at].y - points[at - 1].y), 1);
    }
    EXPECT_EQ(LinePoints({2, 2}, {2, 2}), (std::vector<TPoint> {{2, 2}}));
}

TEST(PixelTools, AFillFromOffThePictureChangesNothing)
{
    TRgbaPicture picture = Drawn({"R."});
    // The picture is two wide, so x = 2 is the first column outside it.
    FloodFill(picture, {2, 0}, kBlue);
    EXPECT_EQ(Letters(picture), (std::vector<std::string> {"R."}));
}

}  // namespace
