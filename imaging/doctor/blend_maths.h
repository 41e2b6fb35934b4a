#pragma once

// The colour maths of blends with the key colour that the fringe readings share: colours as
// vectors, a pixel's line from the key, its decomposition over the key and its shades.

#include "doctor/fringe.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <optional>

namespace key_blend {

struct TVector {
    double red = 0, green = 0, blue = 0;
};

inline TVector Of(TColor color)
{
    return {double(GetRValue(color)), double(GetGValue(color)), double(GetBValue(color))};
}
inline TVector operator-(const TVector& a, const TVector& b)
{
    return {a.red - b.red, a.green - b.green, a.blue - b.blue};
}
inline TVector operator+(const TVector& a, const TVector& b)
{
    return {a.red + b.red, a.green + b.green, a.blue + b.blue};
}
inline TVector operator*(const TVector& a, double scale)
{
    return {a.red * scale, a.green * scale, a.blue * scale};
}
inline double Dot(const TVector& a, const TVector& b)
{
    return a.red * b.red + a.green * b.green + a.blue * b.blue;
}

inline const TVector kKey = Of(clFuchsia);
inline const TVector kBlack {0, 0, 0};
inline const TVector kWhite {255, 255, 255};

// The point of triangle abc nearest p, by regions of the triangle's edges and corners.
inline TVector NearestOnTriangle(const TVector& p, const TVector& a, const TVector& b, const TVector& c)
{
    const TVector ab = b - a, ac = c - a, ap = p - a;
    const double d1 = Dot(ab, ap), d2 = Dot(ac, ap);
    if (d1 <= 0 && d2 <= 0)
        return a;
    const TVector bp = p - b;
    const double d3 = Dot(ab, bp), d4 = Dot(ac, bp);
    if (d3 >= 0 && d4 <= d3)
        return b;
    const double vc = d1 * d4 - d3 * d2;
    if (vc <= 0 && d1 >= 0 && d3 <= 0)
        return a + ab * (d1 / (d1 - d3));
    const TVector cp = p - c;
    const double d5 = Dot(ab, cp), d6 = Dot(ac, cp);
    if (d6 >= 0 && d5 <= d6)
        return c;
    const double vb = d5 * d2 - d1 * d6;
    if (vb <= 0 && d2 >= 0 && d6 <= 0)
        return a + ac * (d2 / (d2 - d6));
    const double va = d3 * d6 - d5 * d4;
    if (va <= 0 && d4 - d3 >= 0 && d5 - d6 >= 0)
        return b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
    const double scale = 1 / (va + vb + vc);
    return a + ab * (vb * scale) + ac * (vc * scale);
}

// The distance from p to the nearest shade of `artwork`, squared.
inline double DistanceToShades2(const TVector& p, const TVector& artwork)
{
    const TVector away = p - NearestOnTriangle(p, artwork, kBlack, kWhite);
    return Dot(away, away);
}

// Within kFringeShadowDarkness of black in every channel: a shadow's colour.
inline bool Dark(const TVector& colour)
{
    return std::max({colour.red, colour.green, colour.blue}) <= kFringeShadowDarkness;
}

// Its channels within kFringeGreyness of each other.
inline bool Grey(const TVector& colour)
{
    return std::max({colour.red, colour.green, colour.blue}) - std::min({colour.red, colour.green, colour.blue}) <=
        kFringeGreyness;
}

// How p fits the line from the key K to an artwork colour A: A's share of p, and p's distance
// from that line, squared.
struct TLineFit {
    double share;
    double offLine2;
};

// p as a blend with A by its line from the key: `offset` is p − K, `line` A − K, and the share
// lies below the halo reading's largest; p lies within kFringeLineTolerance of the line, and within
// kFringeLineSlope times its distance from A along it. Nothing where p is no such blend.
// `onTheOutline`: p touches a transparent pixel, where a colour within kFringeSameColour of A is
// A's anti-aliased edge, not its ringing or shading.
inline std::optional<TLineFit> OnLineFromKey(const TVector& offset, double offset2, const TVector& line, double length2,
                                             bool onTheOutline = false)
{
    const double share = Dot(offset, line) * (1 / length2);
    if (share < 0 || share >= kHaloReading.maximumShare)
        return std::nullopt;
    // Within kFringeSameColour of A itself: the artwork's own ringing or shading, not a blend.
    if (!onTheOutline && offset2 - 2 * share * length2 + length2 <= kFringeSameColour * kFringeSameColour)
        return std::nullopt;
    const double offLine2 = std::max(0.0, offset2 - share * share * length2);
    const double slope = kFringeLineSlope * (1 - share);
    if (offLine2 > kFringeLineTolerance * kFringeLineTolerance || offLine2 > slope * slope * length2)
        return std::nullopt;
    return TLineFit {share, offLine2};
}

// A colour less the key, in whole levels a channel: the exact integers the quick tests below
// work on.
struct TLevels {
    int red = 0, green = 0, blue = 0;
};

inline TLevels LevelsFromKey(TColor color)
{
    return {int(GetRValue(color)) - 255, int(GetGValue(color)), int(GetBValue(color)) - 255};
}

constexpr int Dot(const TLevels& a, const TLevels& b)
{
    return a.red * b.red + a.green * b.green + a.blue * b.blue;
}

// Whether OnLineFromKey surely finds p no blend with A, told without a division from the exact
// products of whole levels (each below 2^53, so exact as doubles too): p lies behind the key or
// beyond `maximumShare`, or further from the line than kFringeLineTolerance or the slope
// allows, each by a margin far above OnLineFromKey's rounding, so that every colour it rules out
// OnLineFromKey rules out too. Most colours a pixel is tried against end here.
inline bool SurelyOffLineFromKey(const TLevels& offset, int offset2, const TLevels& line, int length2,
                                 double maximumShare = kHaloReading.maximumShare)
{
    constexpr double kMargin = 1e-4;  // in levels squared; the rounding is below 1e-6
    const int dot = Dot(offset, line);
    if (dot < 0 || double(dot) >= (maximumShare + kMargin) * length2)
        return true;
    // The distance from the line, squared, times |A − K|²: |p − K|²·|A − K|² − ((p − K)·(A − K))².
    const double offLine2Times = double(offset2) * double(length2) - double(dot) * double(dot);
    const double beyond = double(length2 - dot);  // (A − p)·(A − K): p's distance from A along the line, times |A − K|
    return offLine2Times > std::max(kFringeLineTolerance * kFringeLineTolerance * length2,
                                    kFringeLineSlope * kFringeLineSlope * beyond * beyond) +
        kMargin * length2;
}

// Whether p, `offLine2` from the line to A, lies nearer a lighter, darker or greyer A than that
// line by kFringeShadeRatio: it is shading then, not a blend with the key.
inline bool Shading(const TVector& p, const TVector& artwork, double offLine2)
{
    // Every shade of A lies in the plane through black, white and A, and p lies no nearer the
    // nearest of them than that plane: a p near its line and far from the plane, as most blends
    // are, is no shading, told from exact products of whole levels with a margin far above the
    // rounding of the nearest shade's distance.
    constexpr double kMargin = 1e-3;
    const TVector normal {artwork.green - artwork.blue, artwork.blue - artwork.red, artwork.red - artwork.green};
    const double normal2 = Dot(normal, normal), across = Dot(p, normal);
    if (normal2 > 0 && offLine2 * normal2 < kFringeShadeRatio * kFringeShadeRatio * across * across - kMargin * normal2)
        return false;
    return offLine2 > kFringeShadeRatio * kFringeShadeRatio * DistanceToShades2(p, artwork);
}

// The least alpha's numerator, 0 to 255: compared with a level, it rules a pixel out undivided.
inline int LeastAlphaLevel(TColor p)
{
    return std::max({int(GetGValue(p)), 255 - GetRValue(p), 255 - GetBValue(p)});
}

// Whether LeastAlphaLevel(p) is at most `level`, told of the three channels at once: red and blue
// at least 255 − level, and green at most `level`. With green taken from 255, each byte b of the
// three is at least 255 − level (no more than 128) where its low seven bits, plus 128 less that,
// carry into its top bit, or where that bit is set already.
template <int level> constexpr bool LeastAlphaLevelAtMost(TColor p)
{
    static_assert(level >= 127 && level <= 255);
    constexpr std::uint32_t kCarry = 128 - (255 - level), kTops = 0x808080;
    const std::uint32_t bytes = p ^ 0x00FF00;
    return ((((bytes & 0x7F7F7F) + kCarry * 0x010101) | bytes) & kTops) == kTops;
}

// Each level over 255, divided once when the program is built: the least alpha is asked of
// nearly every pixel looked at, and its division was a good part of that.
inline constexpr std::array<double, 256> kAlphaOfLevel = [] {
    std::array<double, 256> alphas {};
    for (int level = 0; level < 256; ++level)
        alphas[std::size_t(level)] = level / 255.0;
    return alphas;
}();

inline double LeastAlpha(TColor p)
{
    return kAlphaOfLevel[std::size_t(LeastAlphaLevel(p))];
}

// As opaque as artwork: `reading` (by default the halo one, the looser) explains no pixel by its
// decomposition at so high a least alpha.
inline bool AsOpaqueAsArtwork(double leastAlpha, const TFringeReading& reading = kHaloReading)
{
    return leastAlpha > std::max({reading.shadowAlpha, reading.mostlyKeyAlpha, reading.greyAlpha});
}

// The colour c of p = a·c + (1 − a)·K; at the least alpha every channel lies in range.
inline TVector DecomposedColour(TColor p, double alpha)
{
    return (Of(p) - kKey * (1 - alpha)) * (1 / alpha);
}

// The largest alpha a fringe pixel's blend is found at: it holds some key colour.
constexpr double kMostAlpha = 254.0 / 255;

// 255 over each sum of two channels' distances from the key's, where those channels meet: divided
// once when the program is built, as the alpha of a level is.
inline constexpr std::array<double, 2 * 255 + 1> kMeetingOfSum = [] {
    std::array<double, 2 * 255 + 1> meetings {};
    for (int sum = 1; sum <= 2 * 255; ++sum)
        meetings[std::size_t(sum)] = 255.0 / sum;
    return meetings;
}();

// Of the colours p is a blend of with the key, c at every alpha from `least` to 1, the plainest:
// the one whose channels lie closest together. A grey over the key comes back as that grey, at
// its alpha, where the least alpha would make it a brighter green, fainter. The spread of the
// channels is convex in 1 / alpha, so it is least at an end or where two channels meet. Among
// equals the least alpha is kept, and the alpha stays below 1: a fringe pixel holds some key.
inline double PlainestAlpha(TColor p, double least)
{
    const int redLevels = 255 - GetRValue(p), greenLevels = GetGValue(p), blueLevels = 255 - GetBValue(p);
    const double red = redLevels, green = greenLevels, blue = blueLevels;
    auto spread = [&](double inverse) {
        const double r = 255 - red * inverse, g = green * inverse, b = 255 - blue * inverse;
        return std::max({r, g, b}) - std::min({r, g, b});
    };
    const double fewest = 1 / kMostAlpha, most = std::max(fewest, 1 / least);
    double best = most, bestSpread = spread(most);
    for (const double meet :
         {fewest, redLevels + greenLevels > 0 ? kMeetingOfSum[std::size_t(redLevels + greenLevels)] : most,
          greenLevels + blueLevels > 0 ? kMeetingOfSum[std::size_t(greenLevels + blueLevels)] : most}) {
        const double inverse = std::clamp(meet, fewest, most), inverseSpread = spread(inverse);
        if (inverseSpread < bestSpread) {
            best = inverse;
            bestSpread = inverseSpread;
        }
    }
    return 1 / best;
}

// p as a blend of the key with a shade of an artwork colour A towards an end E, black or white:
// p = u·A + v·K + (1 − u − v)·E nearest p in the plane of the three, with u > 0, v at least
// kFringeShadeKeyShare and u + v at most 1. What depends on p alone is worked out once, for the
// artwork colours nearby to be tried one after another.
class TShadeFit {
public:
    explicit TShadeFit(TColor p) : p_(Levels(p)), pSum_(p_.red + p_.green + p_.blue) { }

    // The key's larger share v in p as such a blend with `artwork`, towards black or white; 0 when
    // p lies further than kFringeShadeTolerance from both planes or no such blend fits.
    double KeyShare(TColor artwork) const
    {
        // Every product is of whole levels, towards white too: (A − W)·(A − W), (p − W)·(A − W) and
        // (A − W)·(K − W) follow from A·A, p·A and the sums of the channels.
        constexpr std::int64_t kWhite2 = 3 * 255 * 255;
        const TLevels a = Levels(artwork);
        const std::int64_t aa = Dot(a, a), pa = Dot(p_, a), sum = a.red + a.green + a.blue;
        const double darker = Towards<0>(a, aa, 255 * (a.red + a.blue), pa);
        const double lighter =
            Towards<255>(a, aa - 510 * sum + kWhite2, 255 * (255 - a.green), pa - 255 * (sum + pSum_) + kWhite2);
        return std::max(darker, lighter);
    }

private:
    // v towards `end`, from a = A − E's products with itself, with K − E and with p − E.
    template <int end> double Towards(const TLevels& artwork, std::int64_t aa, std::int64_t aKey, std::int64_t pa) const
    {
        static constexpr TLevels kKeyLess = Less<end>(TLevels {255, 0, 255});
        static constexpr std::int64_t kKeyKey = Dot(kKeyLess, kKeyLess);
        const std::int64_t pKey = Dot(Less<end>(p_), kKeyLess);
        // u and v times the determinant: every product up to the division is an exact integer
        // (below 2^53 as a double too), and most artwork fails there, undivided.
        const std::int64_t determinant = aa * kKeyKey - aKey * aKey;
        if (determinant <= 1)  // the artwork lies on the line from `end` to the key: no plane
            return 0;
        const std::int64_t uTimes = pa * kKeyKey - pKey * aKey, vTimes = pKey * aa - pa * aKey;
        if (uTimes <= 0 || double(vTimes) < kFringeShadeKeyShare * double(determinant) || uTimes + vTimes > determinant)
            return 0;
        const double u = double(uTimes) / double(determinant), v = double(vTimes) / double(determinant);
        const TVector off = AsVector(Less<end>(p_)) - AsVector(Less<end>(artwork)) * u - AsVector(kKeyLess) * v;
        return Dot(off, off) <= kFringeShadeTolerance * kFringeShadeTolerance ? v : 0;
    }

    static constexpr TLevels Levels(TColor colour)
    {
        return {int(GetRValue(colour)), int(GetGValue(colour)), int(GetBValue(colour))};
    }
    template <int end> static constexpr TLevels Less(const TLevels& levels)
    {
        return {levels.red - end, levels.green - end, levels.blue - end};
    }
    static TVector AsVector(const TLevels& levels)
    {
        return {double(levels.red), double(levels.green), double(levels.blue)};
    }

    TLevels p_;
    int pSum_;
};

// The alpha of p's plainest colour when that colour is a grey, 2 when it is none.
inline double GreyAlphaAtPlainest(TColor p, double least)
{
    // Red and blue move together towards the key's, so a colour with them far apart is no grey at
    // any alpha: their difference only grows as the key is taken out.
    if (std::abs(int(GetRValue(p)) - int(GetBValue(p))) > kFringeGreyness)
        return 2;
    const double plainest = PlainestAlpha(p, least);
    return Grey(DecomposedColour(p, plainest)) ? plainest : 2;
}

inline TColor Rounded(const TVector& colour)
{
    // To the nearest level, halves away from zero as std::lround does, without its call: every
    // fringe pixel's colour is rounded.
    auto channel = [](double value) {
        if (!(value > 0))
            return std::uint8_t(0);
        if (value >= 255)
            return std::uint8_t(255);
        const int whole = int(value);
        return std::uint8_t(whole + (value - whole >= 0.5));
    };
    return RGB(channel(colour.red), channel(colour.green), channel(colour.blue));
}

}  // namespace key_blend
