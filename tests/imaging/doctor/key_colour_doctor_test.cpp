#include "doctor/key_colour_doctor.h"

#include "doctor/fringe_finder.h"

#include "matte.h"
#include "skin_source.h"
#include "skin_strip.h"

#include "pictures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <thread>

namespace {

constexpr TColor kArtwork = RGB(0, 0, 255);

// c·A + (1 − c)·K, rounded: what anti-aliasing against the key colour leaves.
TColor BlendWithKey(TColor artwork, double cover)
{
    auto channel = [&](std::uint8_t a, std::uint8_t k) {
        return std::uint8_t(std::lround(cover * a + (1 - cover) * k));
    };
    return RGB(channel(GetRValue(artwork), 255), channel(GetGValue(artwork), 0), channel(GetBValue(artwork), 255));
}

// A 20 × 20 square of artwork at (6, 6), in a one-pixel ring blended with the key at `cover`.
TBitmap RingedSquare(double cover)
{
    TBitmap icon = Filled(clFuchsia, 32, 32);
    icon.SetBrushColor(BlendWithKey(kArtwork, cover));
    icon.FillRect({5, 5, 27, 27});
    icon.SetBrushColor(kArtwork);
    icon.FillRect({6, 6, 26, 26});
    return icon;
}

// A disc anti-aliased against the key over a band half a pixel wide, its partial cover capped at
// 0.9, so that every blended pixel touches a transparent one and is plainly a blend.
TBitmap AntiAliasedDisc()
{
    TBitmap icon = Filled(clFuchsia, 32, 32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            const double distance = std::hypot(x + 0.5 - 16, y + 0.5 - 16);
            double cover = std::clamp((12.5 - distance) * 2, 0.0, 1.0);
            if (cover > 0 && cover < 1)
                cover = std::min(cover, 0.9);
            if (cover > 0)
                icon.SetPixel(x, y, BlendWithKey(kArtwork, cover));
        }
    return icon;
}

// `icon` with each rectangle filled in turn, the last on top.
TBitmap Painted(TBitmap icon, std::initializer_list<std::pair<TColor, TRect>> fills)
{
    for (const auto& [colour, rect] : fills) {
        icon.SetBrushColor(colour);
        icon.FillRect(rect);
    }
    return icon;
}

int CountWhere(const TBitmap& icon, auto predicate)
{
    int count = 0;
    for (int y = 0; y < icon.Height(); ++y)
        for (int x = 0; x < icon.Width(); ++x)
            count += predicate(icon.Pixel(x, y)) ? 1 : 0;
    return count;
}

TEST(IconFindings, SmallPicturesWithKnownFindings)
{
    TBitmap clean = Filled(clFuchsia, 32, 32);
    clean.SetBrushColor(kArtwork);
    clean.FillRect({4, 4, 28, 28});

    TBitmap frame = Filled(clFuchsia, 32, 32);
    frame.SetBrushColor(RGB(0, 120, 0));
    frame.FillRect({8, 8, 24, 24});
    frame.SetBrushColor(clFuchsia);
    frame.FillRect({10, 10, 22, 22});

    // Grey beside green lies where green over magenta would: (142, 144, 140) is (110, 182, 77) at
    // 0.73 over the key, near enough. But it is a shade of the green too, and so no blend.
    TBitmap greyRim = Filled(clFuchsia, 32, 32);
    greyRim.SetBrushColor(RGB(142, 144, 140));
    greyRim.FillRect({7, 7, 25, 25});
    greyRim.SetBrushColor(RGB(110, 182, 77));
    greyRim.FillRect({8, 8, 24, 24});

    // Dark magenta is black at 0.4 over the key, and the near-black outline black at 0.84: drawn
    // so in a clean icon, neither is a shadow, and no chain of blends leads into the fill.
    TBitmap darkMagenta = Filled(clFuchsia, 32, 32);
    darkMagenta.SetBrushColor(RGB(40, 2, 40));
    darkMagenta.FillRect({7, 7, 25, 25});
    darkMagenta.SetBrushColor(RGB(154, 0, 159));
    darkMagenta.FillRect({8, 8, 24, 24});

    // Purple (128, 0, 128) is black at 0.5 over the key: drawn with a hard edge, it is artwork.
    TBitmap purpleSquare = Filled(clFuchsia, 32, 32);
    purpleSquare.SetBrushColor(RGB(128, 0, 128));
    purpleSquare.FillRect({6, 6, 26, 26});

    TBitmap dot = clean;
    dot.SetPixel(15, 9, RGB(254, 0, 254));
    dot.SetPixel(16, 9, RGB(235, 20, 250));

    struct Case {
        const char* name;
        TBitmap icon;
        std::size_t fringe, nearKey, holes;
        bool empty;
    };
    const TBitmap disc = AntiAliasedDisc();
    const std::size_t blended = std::size_t(CountWhere(disc, [](TColor c) { return c != clFuchsia && c != kArtwork; }));
    ASSERT_GT(blended, 30u);
    const Case cases[] = {
        {"a clean icon", clean, 0, 0, 0, false},
        {"a square in a ring blended half with the key", RingedSquare(0.5), 84, 0, 0, false},
        {"a ring blended at 0.7 is fringe", RingedSquare(0.7), 84, 0, 0, false},
        {"a ring alone blended at 0.8 may be shading, and counts as artwork", RingedSquare(0.8), 0, 0, 0, false},
        {"a disc anti-aliased against magenta", disc, blended, 0, 0, false},
        {"a frame around a transparent middle", frame, 0, 0, 1, false},
        {"a grey rim around green is shading", greyRim, 0, 0, 0, false},
        {"dark magenta in a near-black outline is drawn", darkMagenta, 0, 0, 0, false},
        {"a hard-edged purple square is drawn", purpleSquare, 0, 0, 0, false},
        {"two near-key dots", dot, 0, 2, 0, false},
        {"an empty icon", Filled(clFuchsia, 32, 32), 0, 0, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TIconFindings findings = InspectIcon(c.icon);
        EXPECT_EQ(findings.fringe.size(), c.fringe);
        EXPECT_EQ(findings.nearKey.size(), c.nearKey);
        EXPECT_EQ(findings.holes.size(), c.holes);
        EXPECT_EQ(findings.empty, c.empty);
        EXPECT_EQ(findings.Clean(), c.fringe + c.nearKey + c.holes == 0 && !c.empty);
    }
    EXPECT_EQ(InspectIcon(frame).holes[0].size(), 144u);
    EXPECT_EQ(InspectIcon(frame).holes[0].front(), (TPixel {10, 10}));
    EXPECT_EQ(InspectIcon(dot).nearKey, (std::vector<TPixel> {{15, 9}, {16, 9}}));
    EXPECT_EQ(InspectIcon(RingedSquare(0.5)).fringe.front(), (TPixel {5, 5}));

    EXPECT_EQ(FindingsSummary(InspectIcon(clean)), "");
    EXPECT_EQ(FindingsSummary(InspectIcon(RingedSquare(0.5))), "84 fringe pixels");
    EXPECT_EQ(FindingsSummary(InspectIcon(frame)), "1 hole");
    EXPECT_EQ(FindingsSummary(InspectIcon(dot)), "2 near-key pixels");
    EXPECT_EQ(FindingsSummary(InspectIcon(Filled(clFuchsia, 32, 32))), "empty");
}

// Artwork `width` wide with a transparent corridor that winds from the top border down one
// column and up the next, across the whole icon, and a transparent 2 × 1 pocket walled in beside
// the corridor's last column: the background is reached only through every turn.
TBitmap WindingCorridor(int width)
{
    TBitmap icon = Filled(kArtwork, width, 32);
    const int lastColumn = width - 4 - (width - 4) % 2;
    for (int x = 1; x <= lastColumn; x += 2) {
        for (int y = 1; y <= 30; ++y)
            icon.SetPixel(x, y, clFuchsia);
        const bool down = (x / 2) % 2 == 0;
        if (x + 2 <= lastColumn)
            icon.SetPixel(x + 1, down ? 30 : 1, clFuchsia);
    }
    icon.SetPixel(1, 0, clFuchsia);
    icon.SetPixel(width - 2, 15, clFuchsia);
    icon.SetPixel(width - 2, 16, clFuchsia);
    return icon;
}

TEST(IconFindings, HolesAreFoundHoweverTheBackgroundWinds)
{
    // 32 and 64 wide take the rows as words, 70 wide the flood.
    for (const int width : {32, 64, 70}) {
        SCOPED_TRACE(width);
        const TBitmap icon = WindingCorridor(width);
        const TIconFindings findings = InspectIcon(icon);
        ASSERT_EQ(findings.holes.size(), 1u);
        EXPECT_EQ(findings.holes[0], (std::vector<TPixel> {{width - 2, 15}, {width - 2, 16}}));

        TBitmap opened = icon;
        opened.SetPixel(width - 1, 15, clFuchsia);
        EXPECT_TRUE(InspectIcon(opened).holes.empty()) << "a pocket open to the border is background";
    }
}

TEST(IconFindings, HolesComeInRowOrderWhetherTakenAsWordsOrFlooded)
{
    // Three holes in artwork: a block, two key pixels joined by a faint blend that a defringe
    // makes transparent (one hole of the two), and a U whose pixels the flood reaches out of row
    // order. The 70 wide icon, its right part transparent, takes the flood.
    TBitmap narrow = Painted(Filled(kArtwork, 32, 32), {{clFuchsia, {4, 4, 7, 6}}});
    for (const auto& [x, y] : {std::pair {10, 10}, {12, 10}, {20, 20}, {22, 20}, {20, 21}, {21, 21}, {22, 21}})
        narrow.SetPixel(x, y, clFuchsia);
    narrow.SetPixel(11, 10, BlendWithKey(kArtwork, 0.05));
    TBitmap wide = Filled(clFuchsia, 70, 32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            wide.SetPixel(x, y, narrow.Pixel(x, y));
    const std::vector<std::vector<TPixel>> holes {{{4, 4}, {5, 4}, {6, 4}, {4, 5}, {5, 5}, {6, 5}},
                                                  {{10, 10}, {12, 10}},
                                                  {{20, 20}, {22, 20}, {20, 21}, {21, 21}, {22, 21}}};
    EXPECT_EQ(InspectIcon(narrow).holes, holes);
    EXPECT_EQ(InspectIcon(wide).holes, holes);
}

TEST(IconFindings, KeyWithinAFaintRingRoundTheArtworkIsNoHole)
{
    // The disc in a faint ring of its blue at 0.05, as a Lanczos filter rings outside a shape
    // scaled down over the key, with the key between them; a key dot in the disc is a hole. 32 and
    // 64 wide take the rows as words, 70 wide the flood.
    for (const int width : {32, 70}) {
        SCOPED_TRACE(width);
        TBitmap icon = Filled(clFuchsia, width, 32);
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) {
                const double distance = std::hypot(x + 0.5 - 16, y + 0.5 - 16);
                if (distance < 10)
                    icon.SetPixel(x, y, kArtwork);
                else if (distance >= 12.5 && distance < 14)
                    icon.SetPixel(x, y, BlendWithKey(kArtwork, 0.05));
            }
        const TIconFindings ringed = InspectIcon(icon);
        EXPECT_TRUE(ringed.holes.empty());
        EXPECT_FALSE(ringed.fringe.empty()) << "the ring is fringe";
        icon.SetPixel(16, 16, clFuchsia);
        EXPECT_EQ(InspectIcon(icon).holes, (std::vector<std::vector<TPixel>> {{{16, 16}}}));
    }
}

TEST(IconFindings, EveryIconOfABigListIsInspectedInItsPlace)
{
    // Enough icons to be shared among threads, each with a near-key dot at a place of its own, so
    // that a slot's findings in another's place show.
    const TBitmap kinds[] = {RingedSquare(0.5), AntiAliasedDisc(), WindingCorridor(32), Filled(clFuchsia, 32, 32)};
    std::vector<TBitmap> icons;
    for (int index = 0; index < 1000; ++index) {
        TBitmap icon = kinds[index % 4];
        icon.SetPixel(index % 29 + 1, index / 29 % 29 + 1, RGB(250, 5, 250));
        icons.push_back(std::move(icon));
    }
    TImageList list(32, 32);
    list.AddMasked(icons, clFuchsia);
    const std::vector<TIconFindings> findings = InspectIcons(list);
    ASSERT_EQ(findings.size(), icons.size());
    for (std::size_t index = 0; index < icons.size(); ++index) {
        const TIconFindings alone = InspectIcon(list, int(index));
        EXPECT_EQ(findings[index].fringe, alone.fringe) << index;
        EXPECT_EQ(findings[index].nearKey, alone.nearKey) << index;
        EXPECT_EQ(findings[index].holes, alone.holes) << index;
        EXPECT_EQ(findings[index].empty, alone.empty) << index;
    }
    EXPECT_EQ(findings[3].fringe, (std::vector<TPixel> {{4, 1}}))
        << "the dot beside the key is the empty icon's only finding";
    EXPECT_TRUE(InspectIcons(TImageList(32, 32)).empty());
}

TEST(IconFindings, AnIconReadAfterOthersIsReadAsOnItsOwn)
{
    // The finder keeps its tables from icon to icon, and clears of them only what the icon before
    // touched: each icon read after a bigger one, or after one of its size with fringe elsewhere,
    // is read as with tables of its own, in a thread of its own.
    const TBitmap disc = AntiAliasedDisc();
    const TBitmap wide =
        Painted(Filled(clFuchsia, 70, 40), {{BlendWithKey(kArtwork, 0.5), {3, 3, 67, 37}}, {kArtwork, {4, 4, 66, 36}}});
    const TBitmap ringed = RingedSquare(0.5);
    TFinderTables tables;
    for (const TBitmap* icon : {&wide, &disc, &ringed, &disc, &wide, &ringed}) {
        std::vector<TKeyBlend> fresh;
        std::thread([&] { fresh = FindFringe(*icon); }).join();
        const std::vector<TKeyBlend>& after = FindFringe(*icon, tables);
        ASSERT_EQ(after.size(), fresh.size());
        for (std::size_t at = 0; at < after.size(); ++at) {
            EXPECT_EQ(after[at].fringe, fresh[at].fringe) << icon->Width() << " " << at;
            EXPECT_EQ(after[at].artwork, fresh[at].artwork) << icon->Width() << " " << at;
            EXPECT_EQ(after[at].alpha, fresh[at].alpha) << icon->Width() << " " << at;
        }
    }
    ASSERT_EQ(InspectIcon(wide).fringe.size(), std::size_t(64 * 34 - 62 * 32));
    const std::vector<TKeyBlend> read = FindFringe(disc);
    EXPECT_GT(std::count_if(read.begin(), read.end(), [](const TKeyBlend& blend) { return blend.fringe; }), 30);
}

TEST(IconFindings, PinkArtworkKeepsItsInside)
{
    // Pink artwork lies within kFringeMinContrast of magenta: no blend with it can be told. Its rim
    // is mostly key colour, and fringe; the pink inside goes on into the artwork, and is left alone.
    TBitmap icon = Filled(clFuchsia, 32, 32);
    icon.SetBrushColor(RGB(240, 15, 240));
    icon.FillRect({5, 5, 27, 27});
    icon.SetBrushColor(RGB(225, 30, 225));
    icon.FillRect({6, 6, 26, 26});
    const TIconFindings findings = InspectIcon(icon);
    EXPECT_EQ(findings.fringe.size(), 84u);
    EXPECT_TRUE(findings.nearKey.empty()) << "the rim is fringe, the inside too far from the key";
    EXPECT_EQ(Defringe(icon, RGB(240, 240, 240)).Pixel(16, 16), RGB(225, 30, 225));
}

// Artwork with soft edges: a disc of `colour`, lit from above (towards white at the top, towards
// black at the bottom, as glossy icons are shaded), its alpha falling from 255 to 0 over a band
// three pixels wide.
TRgbaPicture SoftDisc(TColor colour)
{
    TRgbaPicture disc(32, 32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            const double distance = std::hypot(x + 0.5 - 16, y + 0.5 - 16);
            const double alpha = std::clamp((13 - distance) / 3, 0.0, 1.0);
            const double light = (16 - (y + 0.5)) / 16 * 0.4;  // 0.4 at the top to -0.4 at the bottom
            auto channel = [&](std::uint8_t c) {
                return std::uint8_t(std::lround(light > 0 ? c + (255 - c) * light : c * (1 + light)));
            };
            disc.SetPixel(x, y,
                          {channel(GetRValue(colour)), channel(GetGValue(colour)), channel(GetBValue(colour)),
                           std::uint8_t(std::lround(alpha * 255))});
        }
    return disc;
}

// Every pixel with any alpha blended with the key, as "-background '#ff00ff' -flatten" does.
TBitmap NaiveKeyExport(const TRgbaPicture& artwork)
{
    TBitmap icon = Filled(clFuchsia, artwork.Width(), artwork.Height());
    for (int y = 0; y < artwork.Height(); ++y)
        for (int x = 0; x < artwork.Width(); ++x)
            if (artwork.Pixel(x, y).alpha > 0)
                icon.SetPixel(x, y, CompositeOverMatte(artwork.Pixel(x, y), clFuchsia));
    return icon;
}

TEST(IconFindings, SoftEdgesOverTheKeyAreFringeAndOverTheMatteAreClean)
{
    // Grey, and green shaded towards grey, are what a blend test without shades takes for green
    // over magenta; orange with a low blue channel the same for pink. Over the key, each is found
    // up to `foundUpTo` alpha: above 192, green over magenta is as grey as green's own shading.
    const struct {
        TColor colour;
        int foundUpTo;
    } cases[] = {{RGB(113, 115, 111), 224}, {RGB(40, 170, 10), 192},   {RGB(187, 79, 18), 224},
                 {RGB(0, 0, 0), 224},       {RGB(255, 255, 255), 224}, {RGB(30, 60, 200), 224}};
    for (const auto& [colour, foundUpTo] : cases) {
        SCOPED_TRACE(std::to_string(GetRValue(colour)) + "," + std::to_string(GetGValue(colour)) + "," +
                     std::to_string(GetBValue(colour)));
        const TRgbaPicture disc = SoftDisc(colour);
        const TIconFindings naive = InspectIcon(NaiveKeyExport(disc));
        std::vector<bool> found(32 * 32);
        for (const TPixel& p : naive.fringe)
            found[std::size_t(p.y * 32 + p.x)] = true;
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x)
                if (const int alpha = disc.Pixel(x, y).alpha; alpha >= 16 && alpha <= foundUpTo) {
                    EXPECT_TRUE(found[std::size_t(y * 32 + x)]) << x << "," << y << " at alpha " << alpha;
                }
        for (const TColor matte : {clBtnFace, kDarkToolbarFace}) {
            const TBitmap proper = FlattenToKey(disc, matte);
            const TIconFindings clean = InspectIcon(proper);
            EXPECT_TRUE(clean.fringe.empty())
                << clean.fringe.size() << " pixels, the first at " << clean.fringe[0].x << "," << clean.fringe[0].y;
            EXPECT_TRUE(clean.nearKey.empty());
            EXPECT_EQ(Defringe(proper, matte), proper);
        }
    }
}

TEST(IconFindings, AShadowOverTheKeyIsFringeAndDefringeMakesItAShadowOverTheMatte)
{
    // A blue square with a shadow to its right and below, black at 0.6 and then at 0.25 over the
    // key: (102, 0, 102) and (191, 0, 191).
    const TBitmap icon = Painted(Filled(clFuchsia, 32, 32),
                                 {{BlendWithKey(RGB(0, 0, 0), 0.25), {10, 10, 26, 26}},
                                  {BlendWithKey(RGB(0, 0, 0), 0.6), {9, 9, 25, 25}},
                                  {kArtwork, {8, 8, 24, 24}}});
    const TIconFindings findings = InspectIcon(icon);
    EXPECT_EQ(findings.fringe.size(), std::size_t(2 * (16 * 16 - 15 * 15))) << "both bands, no more";
    const TColor matte = RGB(240, 240, 240);
    const TBitmap mended = Defringe(icon, matte);
    EXPECT_EQ(mended.Pixel(24, 16), CompositeOverMatte({0, 0, 0, 153}, matte)) << "a shadow over the toolbar";
    EXPECT_EQ(mended.Pixel(25, 16), clFuchsia) << "too faint to keep";
    EXPECT_EQ(mended.Pixel(16, 16), kArtwork);
    EXPECT_EQ(mended.Pixel(23, 16), kArtwork) << "the artwork's edge is no shadow";
}

// A blue square at the top left in a ring blended half with the key: an icon flattened onto the
// key, whose other corners are free for the case at hand.
TBitmap HaloedCorner()
{
    TBitmap icon = Filled(clFuchsia, 32, 32);
    icon.SetBrushColor(BlendWithKey(kArtwork, 0.5));
    icon.FillRect({1, 1, 15, 15});
    icon.SetBrushColor(kArtwork);
    icon.FillRect({2, 2, 14, 14});
    return icon;
}

TEST(IconFindings, ATranslucentWhitePageOverTheKeyIsFringeThroughout)
{
    // White at 0.45 over the key, (255, 115, 255), as a translucent sheet of paper exports: its
    // colour goes on as pink artwork's would, but it is the key and a grey. A blue square in a
    // ring blended half with the key beside it shows the icon was flattened onto the key.
    TBitmap icon = HaloedCorner();
    icon.SetBrushColor(BlendWithKey(clWhite, 0.45));
    icon.FillRect({16, 16, 30, 30});
    const TIconFindings findings = InspectIcon(icon);
    EXPECT_EQ(findings.fringe.size(), std::size_t(14 * 14 - 12 * 12 + 14 * 14)) << "the ring and the whole page";
    const TBitmap mended = Defringe(icon, RGB(240, 240, 240));
    EXPECT_EQ(mended.Pixel(23, 23), clFuchsia) << "below half, as the matte rule makes it";
    EXPECT_EQ(mended.Pixel(8, 8), kArtwork);
}

TEST(IconFindings, AGreyGlowOverTheKeyIsFringeUpToItsAlmostOpaqueInside)
{
    // A blue square in a glow of grey 160, at 0.9 next to it and at 0.6 outside that: (170, 144,
    // 170) and (198, 96, 198). The inner band is more grey than key colour, and no blend with the
    // blue; it is a grey at its plainest, 160 at 229 / 255, and its colour stops at the blue.
    const TBitmap icon = Painted(HaloedCorner(),
                                 {{BlendWithKey(RGB(160, 160, 160), 0.6), {16, 16, 30, 30}},
                                  {BlendWithKey(RGB(160, 160, 160), 0.9), {17, 17, 29, 29}},
                                  {kArtwork, {18, 18, 28, 28}}});
    const TIconFindings findings = InspectIcon(icon);
    EXPECT_EQ(findings.fringe.size(), std::size_t(14 * 14 - 12 * 12 + 14 * 14 - 10 * 10)) << "the ring and both bands";
    EXPECT_EQ(UnflattenIcon(icon).Pixel(17, 20), (TRgba {160, 160, 160, 229}));
    EXPECT_EQ(Defringe(icon, RGB(240, 240, 240)).Pixel(17, 20),
              CompositeOverMatte({160, 160, 160, 229}, RGB(240, 240, 240)));
    EXPECT_EQ(Defringe(icon, RGB(240, 240, 240)).Pixel(20, 20), kArtwork);
}

TEST(IconFindings, TranslucentBlackWalledInByArtworkIsFringeOnlyInAFlattenedIcon)
{
    // Black at 0.35 over the key, (166, 0, 166), inside an opaque black frame: no chain of blends
    // joins it to the outline. Beside a haloed square it is a translucent panel flattened onto the
    // key; in an icon with a clean outline it is purple artwork.
    const std::initializer_list<std::pair<TColor, TRect>> panel {{clBlack, {16, 16, 30, 30}},
                                                                 {BlendWithKey(clBlack, 0.35), {18, 18, 28, 28}}};
    EXPECT_EQ(InspectIcon(Painted(HaloedCorner(), panel)).fringe.size(), std::size_t(14 * 14 - 12 * 12 + 10 * 10))
        << "the ring and the panel";
    EXPECT_EQ(UnflattenIcon(Painted(HaloedCorner(), panel)).Pixel(20, 20), (TRgba {0, 0, 0, 89}));
    EXPECT_TRUE(InspectIcon(Painted(Filled(clFuchsia, 32, 32), panel)).fringe.empty());
}

TEST(IconFindings, EachPixelExplainedByBothReadingsAtOnceGivesTheSameAnswers)
{
    // The finder explains by the halo reading too only once an icon looks flattened onto the key:
    // icons read carefully alone, icons whose outline tells at once, and icons whose careful
    // fringe tells it on the way come out as with every pixel explained by both from the start.
    const TBitmap proper = FlattenToKey(SoftDisc(RGB(30, 60, 200)), clBtnFace);
    const TBitmap naive = NaiveKeyExport(SoftDisc(RGB(40, 170, 10)));
    const TBitmap ringed = RingedSquare(0.7);
    const TBitmap panel =
        Painted(HaloedCorner(), {{clBlack, {16, 16, 30, 30}}, {BlendWithKey(clBlack, 0.35), {18, 18, 28, 28}}});
    const TBitmap glow = Painted(HaloedCorner(),
                                 {{BlendWithKey(RGB(160, 160, 160), 0.6), {16, 16, 30, 30}},
                                  {BlendWithKey(RGB(160, 160, 160), 0.9), {17, 17, 29, 29}},
                                  {kArtwork, {18, 18, 28, 28}}});
    const TBitmap disc = AntiAliasedDisc();
    TFinderTables asNeeded, both;
    for (const TBitmap* icon : {&proper, &naive, &ringed, &panel, &glow, &disc}) {
        const std::vector<TKeyBlend>& read = TFringeFinder(*icon, asNeeded).Find();
        const std::vector<TKeyBlend>& readByBoth = TFringeFinder(*icon, both, true).Find();
        ASSERT_EQ(read.size(), readByBoth.size());
        std::size_t fringe = 0;
        for (std::size_t at = 0; at < read.size(); ++at) {
            fringe += read[at].fringe;
            EXPECT_EQ(read[at].fringe, readByBoth[at].fringe) << at;
            EXPECT_EQ(read[at].artwork, readByBoth[at].artwork) << at;
            EXPECT_EQ(read[at].alpha, readByBoth[at].alpha) << at;
        }
        EXPECT_EQ(fringe == 0, icon == &proper) << "only the proper export is clean";
    }
}

TEST(IconFindings, ALineRunningInFromTheOutlineOfACleanIconIsDrawnNotBlended)
{
    // Olive (169, 179, 67) is bright green (151, 255, 0) at 0.73 over the key, but as a line drawn
    // from the green's edge inwards it is artwork; a stray olive pixel on the edge is fringe.
    const TColor green = RGB(151, 255, 0), olive = RGB(169, 179, 67);
    const TBitmap square = Painted(Filled(clFuchsia, 32, 32), {{green, {6, 6, 26, 26}}});
    EXPECT_TRUE(InspectIcon(Painted(square, {{olive, {6, 15, 20, 16}}})).fringe.empty());
    EXPECT_EQ(InspectIcon(Painted(square, {{olive, {6, 15, 7, 16}}})).fringe, (std::vector<TPixel> {{6, 15}}));
}

TEST(IconFindings, TheFlatInsideBesideAFiltersBrighterRingIsArtworkInAFlattenedIcon)
{
    // A green band with a soft edge over the key, and inside it a pixel brighter than the band
    // (a filter's ringing), of which the band's green is a blend at 0.94 with the key. The band
    // goes on inwards: only its soft edge is fringe.
    const TColor green = RGB(32, 160, 64), brighter = RGB(9, 177, 44);
    const TBitmap band =
        Painted(Filled(clFuchsia, 32, 32), {{BlendWithKey(green, 0.5), {4, 9, 28, 22}}, {green, {5, 10, 27, 21}}});
    const TBitmap ringing = Painted(band, {{brighter, {16, 12, 17, 13}}});
    const std::vector<TPixel> edge = InspectIcon(band).fringe;
    ASSERT_FALSE(edge.empty());
    EXPECT_EQ(InspectIcon(ringing).fringe, edge);
}

TEST(IconFindings, AGreyBesideColouredArtworkIsNoShadeOfItInAFlattenedIcon)
{
    // (197, 197, 197) is green (105, 188, 105) at 0.39 with white and 0.125 of the key, to the
    // shade fit's tolerance; but a grey holding key would be tinted by it.
    const TColor green = RGB(105, 188, 105), grey = RGB(197, 197, 197);
    const TBitmap icon =
        Painted(Filled(clFuchsia, 32, 32),
                {{BlendWithKey(green, 0.5), {4, 4, 28, 28}}, {green, {5, 5, 27, 27}}, {grey, {5, 16, 27, 18}}});
    const TIconFindings findings = InspectIcon(icon);
    ASSERT_FALSE(findings.fringe.empty()) << "the soft edge";
    for (const TPixel& pixel : findings.fringe)
        EXPECT_FALSE(pixel.y >= 16 && pixel.y < 18 && pixel.x >= 6 && pixel.x < 26) << pixel.x << ", " << pixel.y;
}

TEST(IconFindings, ATranslucentRimInAShadeOfItsArtworkIsFringeInAFlattenedIcon)
{
    // A red square framed by its own colour at 0.6, (132, 48, 36): at 0.7 over the key it is
    // (169, 34, 102), a blend with no colour the icon holds; opaque, it is a darker red stroke.
    const TColor red = RGB(220, 80, 60), shade = RGB(132, 48, 36), translucent = BlendWithKey(shade, 0.7);
    auto framed = [&](TBitmap icon, TColor rim) {
        return Painted(icon, {{rim, {16, 16, 30, 30}}, {red, {17, 17, 29, 29}}});
    };
    EXPECT_EQ(InspectIcon(framed(HaloedCorner(), translucent)).fringe.size(), std::size_t(2 * (14 * 14 - 12 * 12)))
        << "both rings, not the red";
    const TRgba recovered = UnflattenIcon(framed(HaloedCorner(), translucent)).Pixel(16, 20);
    EXPECT_NEAR(recovered.alpha, 179, 3);
    EXPECT_LE(std::max({std::abs(recovered.red - 132), std::abs(recovered.green - 48), std::abs(recovered.blue - 36)}),
              3);
    EXPECT_EQ(InspectIcon(framed(HaloedCorner(), shade)).fringe.size(), std::size_t(14 * 14 - 12 * 12))
        << "an opaque stroke is artwork";
    EXPECT_TRUE(InspectIcon(framed(Filled(clFuchsia, 32, 32), translucent)).fringe.empty())
        << "with a clean outline it is the artwork's own colour";
    // A rim beside artwork that touches the key itself: a yellow bar a pixel high under its rim of
    // (144, 120, 12) at 0.7, yellow being too opaque for any blend with the key.
    const TBitmap bar =
        Painted(HaloedCorner(),
                {{BlendWithKey(RGB(144, 120, 12), 0.7), {16, 19, 30, 20}}, {RGB(240, 200, 20), {16, 20, 30, 21}}});
    EXPECT_EQ(InspectIcon(bar).fringe.size(), std::size_t(14 * 14 - 12 * 12 + 14)) << "the ring and the bar's rim";
}

TEST(IconFindings, AGradientOfAShadeFoundOpaqueNowhereIsFringeInAFlattenedIcon)
{
    // A red square framed by its shade (132, 48, 36) at 0.895 over the key, and inside that at
    // 0.91: (145, 43, 59) and (143, 44, 56). The outer band is a shade fit; the inner one holds too
    // little key for a shade fit and too much of the outer band's colour for a blend with it, but
    // it is a blend of what the outer band is a blend of.
    auto framed = [](TBitmap icon) {
        const TColor shade = RGB(132, 48, 36);
        return Painted(icon,
                       {{BlendWithKey(shade, 0.895), {16, 16, 30, 30}},
                        {BlendWithKey(shade, 0.91), {17, 17, 29, 29}},
                        {RGB(220, 80, 60), {18, 18, 28, 28}}});
    };
    EXPECT_EQ(InspectIcon(framed(HaloedCorner())).fringe.size(),
              std::size_t(2 * (14 * 14 - 12 * 12) + 12 * 12 - 10 * 10))
        << "the ring and both bands, not the red";
    EXPECT_EQ(UnflattenIcon(framed(HaloedCorner())).Pixel(17, 22), (TRgba {132, 48, 36, 232}));
    EXPECT_TRUE(InspectIcon(framed(Filled(clFuchsia, 32, 32))).fringe.empty());
}

TEST(IconFindings, ATranslucentGreyMeshWalledInByArtworkIsFringeOnlyInAFlattenedIcon)
{
    // A wire mesh of greys 120 to 210 at 0.6 over the key inside an opaque black frame, no two
    // neighbours alike: (174, 72, 174) to (228, 126, 228). At its least alpha each is a green, and
    // only at its plainest a grey; no chain of blends joins them to the outline.
    auto framed = [](TBitmap icon) {
        icon = Painted(icon, {{clBlack, {16, 16, 30, 30}}});
        for (int y = 18; y < 28; ++y)
            for (int x = 18; x < 28; ++x) {
                const int grey = 120 + 30 * ((x + 2 * y) % 4);
                icon.SetPixel(x, y, BlendWithKey(RGB(grey, grey, grey), 0.6));
            }
        return icon;
    };
    EXPECT_EQ(InspectIcon(framed(HaloedCorner())).fringe.size(), std::size_t(14 * 14 - 12 * 12 + 10 * 10))
        << "the ring and the mesh";
    const TRgba recovered = UnflattenIcon(framed(HaloedCorner())).Pixel(22, 20);  // grey 120 + 30 · 2
    EXPECT_NEAR(recovered.alpha, 153, 2);
    EXPECT_LE(
        std::max({std::abs(recovered.red - 180), std::abs(recovered.green - 180), std::abs(recovered.blue - 180)}), 3);
    EXPECT_TRUE(InspectIcon(framed(Filled(clFuchsia, 32, 32))).fringe.empty());
}

TEST(IconFindings, ATranslucentGlassWalledInByArtworkIsFringeOnlyInAFlattenedIcon)
{
    // A blue lens frame holding a band of glass, its own blue at 0.4 over the key, (175, 41, 219),
    // round a blue middle: no chain of blends joins the glass to the outline, and no grey seeds it.
    const TColor blue = RGB(54, 103, 165);
    const std::initializer_list<std::pair<TColor, TRect>> lens {
        {blue, {16, 16, 30, 30}}, {BlendWithKey(blue, 0.4), {18, 18, 28, 28}}, {blue, {20, 20, 26, 26}}};
    EXPECT_EQ(InspectIcon(Painted(HaloedCorner(), lens)).fringe.size(),
              std::size_t(14 * 14 - 12 * 12 + 10 * 10 - 6 * 6))
        << "the ring and the glass";
    EXPECT_EQ(UnflattenIcon(Painted(HaloedCorner(), lens)).Pixel(18, 22), (TRgba {54, 103, 165, 102}));
    EXPECT_TRUE(InspectIcon(Painted(Filled(clFuchsia, 32, 32), lens)).fringe.empty());
}

TEST(IconFindings, ATranslucentStrokeOnTheEdgeOfAFlattenedIconIsFringe)
{
    // A scarlet square stroked with dark red (166, 55, 55) at 0.8, (184, 44, 95): a blend with no
    // colour the icon holds, nor a shade of the scarlet. Its plainest colour is the dark red at
    // 0.8; drawn opaque, the dark red's plainest colour is itself, and it is artwork.
    const TColor darkRed = RGB(166, 55, 55);
    auto stroked = [](TBitmap icon, TColor stroke) {
        return Painted(icon, {{stroke, {16, 16, 30, 30}}, {RGB(239, 41, 41), {17, 17, 29, 29}}});
    };
    const TBitmap flattened = stroked(HaloedCorner(), BlendWithKey(darkRed, 0.8));
    EXPECT_EQ(InspectIcon(flattened).fringe.size(), std::size_t(2 * (14 * 14 - 12 * 12))) << "the ring and the stroke";
    EXPECT_EQ(UnflattenIcon(flattened).Pixel(16, 22), (TRgba {166, 55, 55, 204}));
    EXPECT_EQ(InspectIcon(stroked(HaloedCorner(), darkRed)).fringe.size(), std::size_t(14 * 14 - 12 * 12))
        << "just the ring";
    EXPECT_TRUE(InspectIcon(stroked(Filled(clFuchsia, 32, 32), BlendWithKey(darkRed, 0.8))).fringe.empty())
        << "with a clean outline it is the artwork's own colour";
    // Pink's plainest colour holds some key too, but the edge of a pink square goes on inwards.
    EXPECT_EQ(InspectIcon(Painted(HaloedCorner(), {{RGB(255, 150, 200), {16, 16, 30, 30}}})).fringe.size(),
              std::size_t(14 * 14 - 12 * 12))
        << "a pink square keeps its edge";
}

TEST(Defringe, AThinGreyLineOverTheKeyBecomesThatGreyOverTheMatte)
{
    // A line of grey 157 at 0.74 over the key, (182, 116, 182), with no artwork of its colour
    // beside it: its least alpha, 0.45, would make it fainter pure green, and transparent. The
    // plainest colour it can be a blend of is the grey. The ringed square shows the halo.
    TBitmap icon = HaloedCorner();
    icon.SetBrushColor(RGB(182, 116, 182));
    icon.FillRect({24, 4, 25, 28});
    const TColor matte = RGB(240, 240, 240);
    const TBitmap mended = Defringe(icon, matte);
    EXPECT_EQ(mended.Pixel(24, 16), CompositeOverMatte({157, 157, 157, 189}, matte));
    EXPECT_EQ(UnflattenIcon(icon).Pixel(24, 16), (TRgba {157, 157, 157, 189}));
}

TEST(Defringe, MendsFringeByItsShareAndNothingElse)
{
    const TColor matte = RGB(240, 240, 240);
    struct Case {
        double cover;
        TColor ring;  // what the ring becomes
    };
    const Case cases[] = {
        {0.3, clFuchsia},
        {0.6, CompositeOverMatte({0, 0, 255, 153}, matte)},
        {0.7, CompositeOverMatte({0, 0, 255, 178}, matte)},  // the rounded ring, (77, 0, 255), holds 178 of 255
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cover);
        const TBitmap icon = RingedSquare(c.cover);
        const TBitmap mended = Defringe(icon, matte);
        const TIconFindings before = InspectIcon(icon);
        ASSERT_EQ(before.fringe.size(), 84u);
        std::vector<bool> fringe(32 * 32);
        for (const TPixel& p : before.fringe)
            fringe[std::size_t(p.y * 32 + p.x)] = true;
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) {
                if (fringe[std::size_t(y * 32 + x)])
                    EXPECT_EQ(mended.Pixel(x, y), c.ring) << x << "," << y;
                else
                    EXPECT_EQ(mended.Pixel(x, y), icon.Pixel(x, y)) << x << "," << y << " is no fringe";
            }
        EXPECT_TRUE(InspectIcon(mended).fringe.empty());
    }
    const TBitmap disc = Defringe(AntiAliasedDisc(), matte);
    EXPECT_TRUE(InspectIcon(disc).fringe.empty());
    EXPECT_EQ(CountWhere(disc, [](TColor c) { return c != clFuchsia && GetRValue(c) > 128 && GetGValue(c) < 100; }), 0)
        << "no pinkish pixel is left";
}

TEST(Defringe, SnapTurnsNearKeyPixelsTransparent)
{
    TBitmap icon = RingedSquare(1.0);
    icon.SetPixel(10, 10, RGB(250, 4, 251));
    const TBitmap snapped = SnapNearKey(icon);
    EXPECT_EQ(snapped.Pixel(10, 10), clFuchsia);
    icon.SetPixel(10, 10, clFuchsia);
    EXPECT_EQ(snapped, icon) << "nothing else changes";
    EXPECT_EQ(InspectIcon(snapped).holes.size(), 1u) << "an inner dot snapped away is a hole";
}

TEST(Defringe, OnTheSlotListThroughItsChangeNotification)
{
    TImageList list(32, 32);
    list.AddMasked(RingedSquare(0.5), clFuchsia);
    list.AddMasked(RingedSquare(1.0), clFuchsia);
    int changes = 0;
    list.Subscribe([&](const TImageList::TChange&) { ++changes; });
    EXPECT_TRUE(DefringeIcon(list, 0, clWhite));
    EXPECT_GT(changes, 0);
    EXPECT_TRUE(InspectIcon(list, 0).fringe.empty());
    EXPECT_EQ(list.Count(), 2);
    changes = 0;
    EXPECT_FALSE(DefringeIcon(list, 1, clWhite)) << "nothing to mend";
    EXPECT_FALSE(SnapNearKeyIcon(list, 1));
    EXPECT_EQ(changes, 0);
}

}  // namespace

namespace {

TEST(Unflatten, FringeBecomesTheBlendItIsAndTheRestStays)
{
    TBitmap icon = RingedSquare(0.6);
    icon.SetPixel(30, 30, RGB(250, 5, 250));  // near the key: a faint blend with it
    icon.SetPixel(30, 1, RGB(200, 0, 255));  // every blend that explains it is as plain as the next
    const TRgbaPicture source = UnflattenIcon(icon);
    EXPECT_EQ(source.Pixel(0, 0).alpha, 0) << "the key colour is transparent";
    EXPECT_EQ(source.Pixel(16, 16), (TRgba {0, 0, 255, 255})) << "artwork stays as it is, opaque";
    const TRgba ring = source.Pixel(5, 16);
    EXPECT_NEAR(ring.alpha, 153, 2);
    EXPECT_LE(std::abs(ring.red - 0) + std::abs(ring.green - 0) + std::abs(ring.blue - 255), 3)
        << "the ring's artwork colour";
    // Of the blends that explain it, the plainest: mid grey at 10, not pure green at the least alpha, 5.
    EXPECT_EQ(source.Pixel(30, 30), (TRgba {128, 128, 128, 10}));
    EXPECT_EQ(source.Pixel(30, 1).alpha, 55) << "among equals, the least alpha";
    // Over the key again, every pixel is what it was.
    const TBitmap again = FlattenToKey(source, clFuchsia, 1);
    for (const auto& [x, y] : {std::pair {5, 16}, std::pair {16, 16}, std::pair {30, 30}})
        EXPECT_LE(std::abs(int(GetBValue(again.Pixel(x, y))) - int(GetBValue(icon.Pixel(x, y)))) +
                      std::abs(int(GetRValue(again.Pixel(x, y))) - int(GetRValue(icon.Pixel(x, y)))),
                  2)
            << x << "," << y;
    // A clean icon has nothing to recover: every pixel opaque or transparent as it was.
    const TRgbaPicture clean = UnflattenIcon(RingedSquare(1.0));
    EXPECT_EQ(clean, SourceFromKeyPicture(RingedSquare(1.0)));
}

}  // namespace
