#include "doctor/blend_maths.h"

#include <gtest/gtest.h>

using namespace key_blend;

TEST(BlendMaths, TheLeastAlphaLevelToldOfAllThreeChannelsAtOnceIsTheOneOfEachApart)
{
    // On every colour: at the level the halo reading's seeds are scanned at, and at both ends of
    // the levels the carry into each byte's top bit works for.
    long differ127 = 0, differ191 = 0, differ255 = 0;
    for (TColor colour = 0; colour < (TColor(1) << 24); ++colour) {
        const int level = LeastAlphaLevel(colour);
        differ127 += LeastAlphaLevelAtMost<127>(colour) != (level <= 127);
        differ191 += LeastAlphaLevelAtMost<191>(colour) != (level <= 191);
        differ255 += LeastAlphaLevelAtMost<255>(colour) != (level <= 255);
    }
    EXPECT_EQ(differ127, 0);
    EXPECT_EQ(differ191, 0);
    EXPECT_EQ(differ255, 0);
}
