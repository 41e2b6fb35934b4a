#include "doctor/strip_check.h"

#include "doctor/contrast.h"
#include "errors.h"
#include "skin_strip.h"

#include "pictures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

// A disc of `colour`, its rim blended against the key as naive exports leave it, or cut sharp.
TBitmap Disc(TColor colour, bool haloed)
{
    TBitmap icon = Filled(clFuchsia, 32, 32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            double cover = std::clamp(12.5 - std::hypot(x + 0.5 - 16, y + 0.5 - 16), 0.0, 1.0);
            if (!haloed)
                cover = std::round(cover);
            if (cover == 0)
                continue;
            const auto blend = [&](int art, int key) {
                return std::uint8_t(std::lround(cover * art + (1 - cover) * key));
            };
            icon.SetPixel(
                x, y, RGB(blend(GetRValue(colour), 255), blend(GetGValue(colour), 0), blend(GetBValue(colour), 255)));
        }
    return icon;
}

TEST(StripCheck, EachIconOfABigStripIsCheckedAsOnItsOwn)
{
    // Enough icons to be shared among threads: a haloed disc, faint ones for either face, an empty
    // icon, each with a near-key dot at a place of its own, so that a slot's answers in another's
    // place show.
    const TBitmap kinds[] = {Disc(RGB(30, 90, 200), true), Disc(RGB(244, 244, 244), false),
                             Disc(RGB(35, 36, 38), false), Filled(clFuchsia, 32, 32)};
    constexpr int kIcons = 600;
    TBitmap strip;
    strip.SetSize(32 * kIcons, 32);
    for (int index = 0; index < kIcons; ++index) {
        TBitmap icon = kinds[index % 4];
        icon.SetPixel(index % 29 + 1, index / 29 % 20 + 1, RGB(250, 5, 250));
        for (int y = 0; y < 32; ++y)
            std::copy_n(icon.ScanLine(y), 32, strip.ScanLine(y) + 32 * index);
    }
    for (const TColor face : {clBtnFace, kDarkToolbarFace}) {
        SCOPED_TRACE(face);
        const std::vector<TIconCheck> checks = CheckStripIcons(strip, face);
        ASSERT_EQ(checks.size(), std::size_t(kIcons));
        int low = 0;
        TBitmap icon;
        for (int index = 0; index < kIcons; ++index) {
            CopyStripIcon(strip, index, icon);
            const TIconFindings alone = InspectIcon(icon);
            const TIconCheck& check = checks[std::size_t(index)];
            EXPECT_EQ(check.findings.fringe, alone.fringe) << index;
            EXPECT_EQ(check.findings.nearKey, alone.nearKey) << index;
            EXPECT_EQ(check.findings.holes, alone.holes) << index;
            EXPECT_EQ(check.findings.empty, alone.empty) << index;
            EXPECT_EQ(check.lowContrast, LowContrast(icon, face)) << index;
            low += check.lowContrast;
        }
        EXPECT_EQ(low, kIcons / 4) << "the faint discs of the face's own lightness";
    }
    TBitmap narrow = Filled(clFuchsia, 31, 32);
    EXPECT_THROW(CheckStripIcons(narrow, clBtnFace), EInvalidImageSize);
}

}  // namespace
