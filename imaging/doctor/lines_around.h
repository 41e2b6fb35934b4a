#pragma once

// Which artwork colours within two pixels of a pixel it may be a blend with, by their lines from
// the key, told of the whole 5 × 5 window at once: most are ruled out at a look, and the exact fit
// is then tried on the rest alone, in the same order. Inline, for it runs for every pixel explained.

#include "doctor/blend_maths.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>

#if defined(__SSE2__)
#define TOVRIN_SSE2_LINES 1
#include <emmintrin.h>
#endif

// The window around a pixel within kFringeSearchRadius, its cells numbered in row order: bit n of a
// window mask is cell n, the pixel itself kWindowMiddle.
constexpr int kWindowSide = 2 * kFringeSearchRadius + 1;
constexpr int kWindowCells = kWindowSide * kWindowSide;
constexpr int kWindowMiddle = kWindowCells / 2;

// The grids these read: rows `stride` cells apart with kFringeSearchRadius cells of margin, `colour`
// the colours and `length2` each line's length squared, 0 where a cell lends none.
struct TWindowGrids {
    const TColor* colour;
    const std::int32_t* length2;
    std::ptrdiff_t stride;

    std::size_t Cell(std::size_t at, int cell) const
    {
        return at +
            std::size_t((cell / kWindowSide - kFringeSearchRadius) * stride + cell % kWindowSide - kFringeSearchRadius);
    }
};

// A pixel asking: its levels from the key, their square, and the largest share it asks for.
struct TLineAsker {
    key_blend::TLevels offset;
    int offset2;
    double maximumShare;
};

// Window masks of the neighbours a pixel's search for the artwork colour it is a blend with tries.
struct TLinesAround {
    // Those that lend a line (length2 above 0), each of a colour other than the last such before
    // it (a colour just tried explains no better a second time), that SurelyOffLineFromKey might
    // not rule out.
    std::uint32_t tries = 0;
    std::uint32_t onTheLine = 0;  // of those, the ones it surely does not rule out
    // Those that lend a line, of a colour other than the last before (on SSE2 a few repeats too).
    std::uint32_t candidates = 0;
};

// The largest length2 of the pixel's neighbours, one after another.
inline std::int32_t LongestLineAroundExactly(const TWindowGrids& grids, std::size_t at)
{
    std::int32_t longest2 = 0;
    for (int cell = 0; cell < kWindowCells; ++cell)
        if (cell != kWindowMiddle)
            longest2 = std::max(longest2, grids.length2[grids.Cell(at, cell)]);
    return longest2;
}

// The lines of the pixel's neighbours, each told by SurelyOffLineFromKey itself, one after another:
// where SSE2 is not, and as what TWindowLines is held to.
inline TLinesAround LinesAroundExactly(const TWindowGrids& grids, std::size_t at, const TLineAsker& asker)
{
    TLinesAround lines;
    TColor tried = clFuchsia;  // which lends no line
    for (int cell = 0; cell < kWindowCells; ++cell) {
        const std::size_t from = grids.Cell(at, cell);
        if (cell == kWindowMiddle || grids.length2[from] == 0 || grids.colour[from] == tried)
            continue;
        tried = grids.colour[from];
        lines.candidates |= 1u << cell;
        if (!key_blend::SurelyOffLineFromKey(asker.offset, asker.offset2, key_blend::LevelsFromKey(tried),
                                             grids.length2[from], asker.maximumShare))
            lines.tries |= 1u << cell;
    }
    lines.onTheLine = lines.tries;
    return lines;
}

#ifdef TOVRIN_SSE2_LINES
namespace lines_sse2 {

inline __m128i FourAt(const void* first)
{
    return _mm_loadu_si128(static_cast<const __m128i*>(first));
}

// The window as six groups of four cells: each row's first four, and then the fifth cells of rows
// 0 to 3. The fifth cell of row 4 takes the place of the pixel itself (cell 12), which lends
// the pixel no line.
constexpr int kGroups = 6;
constexpr int kLast = kWindowSide - 1;
constexpr int kMiddleLane = kWindowMiddle % kWindowSide;

class TGroups {
public:
    // The lengths alone, as the bound on the pixel's share asks first.
    TGroups(const TWindowGrids& grids, std::size_t at) : grids_(grids)
    {
        for (int row = 0; row < kWindowSide; ++row)
            first_[row] = grids.Cell(at, row * kWindowSide);
        for (int row = 0; row < kWindowSide; ++row)
            lengths_[row] = FourAt(grids.length2 + first_[row]);
        lengths_[2] = InMiddle(lengths_[2], grids.length2[first_[4] + kLast]);
        lengths_[5] = Fifths(grids.length2);
    }

    std::int32_t Longest2() const
    {
        __m128 longest = _mm_cvtepi32_ps(lengths_[0]);
        for (int group = 1; group < kGroups; ++group)
            longest = _mm_max_ps(longest, _mm_cvtepi32_ps(lengths_[group]));
        longest = _mm_max_ps(longest, _mm_shuffle_ps(longest, longest, _MM_SHUFFLE(1, 0, 3, 2)));
        longest = _mm_max_ps(longest, _mm_shuffle_ps(longest, longest, _MM_SHUFFLE(2, 3, 0, 1)));
        return std::int32_t(_mm_cvtss_f32(longest));  // a whole number below 2^24: exact
    }

    // Then the colours, and the cells whose colour is that of the cell before them.
    void LoadColours()
    {
        for (int row = 0; row < kWindowSide; ++row) {
            const __m128i colours = FourAt(grids_.colour + first_[row]);
            // Each lane beside the one before it: the row's own, moved up a lane, after the fifth
            // cell of the row above (the first cell has none before it).
            const TColor above = row > 0 ? grids_.colour[first_[row - 1] + kLast] : ~grids_.colour[first_[0]];
            const __m128i before = _mm_or_si128(_mm_slli_si128(colours, 4), _mm_cvtsi32_si128(int(above)));
            sameAsBefore_ |= std::uint32_t(_mm_movemask_ps(_mm_castsi128_ps(_mm_cmpeq_epi32(colours, before))))
                << (row * kWindowSide);
            sameAsBefore_ |= std::uint32_t(grids_.colour[first_[row] + kLast] == grids_.colour[first_[row] + kLast - 1])
                << (row * kWindowSide + kLast);
            colours_[row] = colours;
        }
        colours_[2] = InMiddle(colours_[2], grids_.colour[first_[4] + kLast]);
        colours_[5] = Fifths(grids_.colour);
    }

    const __m128i& Colours(int group) const { return colours_[group]; }
    const __m128i& Lengths(int group) const { return lengths_[group]; }
    std::uint32_t SameAsBefore() const { return sameAsBefore_; }

    // The window mask of a group's four lanes, as movemask bits.
    static std::uint32_t Cells(int group, int lanes)
    {
        if (group == 2) {
            const std::uint32_t row = std::uint32_t(lanes & ~(1 << kMiddleLane)) << (2 * kWindowSide);
            return row | std::uint32_t(lanes >> kMiddleLane & 1) << (kWindowCells - 1);
        }
        if (group < kWindowSide)
            return std::uint32_t(lanes) << (group * kWindowSide);
        // Lane n is cell 5n + 4.
        return std::uint32_t((lanes & 1) << 4 | (lanes & 2) << 8 | (lanes & 4) << 12 | (lanes & 8) << 16);
    }

private:
    static __m128i InMiddle(__m128i row, std::int32_t value)
    {
        return _mm_or_si128(_mm_and_si128(row, _mm_setr_epi32(-1, -1, 0, -1)),
                            _mm_slli_si128(_mm_cvtsi32_si128(value), 4 * kMiddleLane));
    }
    template <typename T> __m128i Fifths(const T* grid) const
    {
        return _mm_setr_epi32(int(grid[first_[0] + kLast]), int(grid[first_[1] + kLast]), int(grid[first_[2] + kLast]),
                              int(grid[first_[3] + kLast]));
    }

    TWindowGrids grids_;
    std::size_t first_[kWindowSide];
    __m128i colours_[kGroups], lengths_[kGroups];
    std::uint32_t sameAsBefore_ = 0;
};

// SurelyOffLineFromKey's tests on four neighbours at once, in single precision. Levels, their
// products and the dot product (up to 195,075) are exact in a float; the two products of up to
// 3.8e10 and the bounds round by a few parts in 2^24 of them. A neighbour is told off the line, or
// on it, only by a margin of kRelativeMargin of those products, and by its share only kShareMargin
// from the bound, far above that rounding: SurelyOffLineFromKey agrees with both.
constexpr float kRelativeMargin = 1e-5f;
constexpr double kShareMargin = 2e-4;  // beyond SurelyOffLineFromKey's own of 1e-4

// What the tests need of the pixel asking, in every lane.
struct TAskerLanes {
    __m128 red, green, blue, offset2, shareOff, shareOn;

    explicit TAskerLanes(const TLineAsker& asker)
        : red(_mm_set1_ps(float(asker.offset.red))), green(_mm_set1_ps(float(asker.offset.green))),
          blue(_mm_set1_ps(float(asker.offset.blue))), offset2(_mm_set1_ps(float(asker.offset2))),
          shareOff(_mm_set1_ps(float(asker.maximumShare + 1e-4 + kShareMargin))),
          shareOn(_mm_set1_ps(float(asker.maximumShare + 1e-4 - kShareMargin)))
    {
    }
};

// Of four lanes, as movemask bits: those that lend a line, those that may not be off it, and those
// surely on it.
struct TLanes {
    int lending, mayFit, onTheLine;
};

inline TLanes MayFit(const TAskerLanes& asker, __m128i colours, __m128i lengths)
{
    const __m128i byte = _mm_set1_epi32(0xFF);
    const __m128 key = _mm_set1_ps(255);
    const __m128 red = _mm_sub_ps(_mm_cvtepi32_ps(_mm_and_si128(colours, byte)), key);
    const __m128 green = _mm_cvtepi32_ps(_mm_and_si128(_mm_srli_epi32(colours, 8), byte));
    const __m128 blue = _mm_sub_ps(_mm_cvtepi32_ps(_mm_and_si128(_mm_srli_epi32(colours, 16), byte)), key);
    const __m128 length2 = _mm_cvtepi32_ps(lengths);
    const __m128 dot = _mm_add_ps(_mm_add_ps(_mm_mul_ps(red, asker.red), _mm_mul_ps(green, asker.green)),
                                  _mm_mul_ps(blue, asker.blue));
    const __m128 times = _mm_mul_ps(asker.offset2, length2);
    const __m128 offLine2Times = _mm_sub_ps(times, _mm_mul_ps(dot, dot));
    const __m128 along = _mm_sub_ps(length2, dot);
    constexpr float kTolerance2 = float(kFringeLineTolerance * kFringeLineTolerance),
                    kSlope2 = float(kFringeLineSlope * kFringeLineSlope);
    const __m128 allowed = _mm_add_ps(_mm_max_ps(_mm_mul_ps(_mm_set1_ps(kTolerance2), length2),
                                                 _mm_mul_ps(_mm_set1_ps(kSlope2), _mm_mul_ps(along, along))),
                                      _mm_mul_ps(_mm_set1_ps(1e-4f), length2));
    const __m128 margin = _mm_mul_ps(_mm_set1_ps(kRelativeMargin), _mm_add_ps(times, allowed));
    const __m128 off = _mm_or_ps(
        _mm_or_ps(_mm_cmplt_ps(dot, _mm_setzero_ps()), _mm_cmpge_ps(dot, _mm_mul_ps(asker.shareOff, length2))),
        _mm_cmpgt_ps(offLine2Times, _mm_add_ps(allowed, margin)));
    const __m128 on = _mm_and_ps(
        _mm_and_ps(_mm_cmpge_ps(dot, _mm_setzero_ps()), _mm_cmplt_ps(dot, _mm_mul_ps(asker.shareOn, length2))),
        _mm_cmplt_ps(offLine2Times, _mm_sub_ps(allowed, margin)));
    const __m128 lends = _mm_cmpgt_ps(length2, _mm_setzero_ps());
    return {_mm_movemask_ps(lends), _mm_movemask_ps(_mm_andnot_ps(off, lends)), _mm_movemask_ps(_mm_and_ps(on, lends))};
}

}  // namespace lines_sse2

// The lines of the pixel's neighbours, once the bound on its share asks for them: `tries` holds at
// least every neighbour that LinesAroundExactly does, and a few more near SurelyOffLineFromKey's
// bounds, which `onTheLine` leaves out.
class TWindowLines {
public:
    TWindowLines(const TWindowGrids& grids, std::size_t at) : grids_(grids), at_(at), groups_(grids, at) { }

    // The largest length2 of the pixel's neighbours.
    std::int32_t Longest2() const { return groups_.Longest2(); }

    TLinesAround Lines(const TLineAsker& asker)
    {
        using lines_sse2::TGroups;
        groups_.LoadColours();
        const lines_sse2::TAskerLanes lanes(asker);
        std::uint32_t lending = 0, mayFit = 0, onTheLine = 0;
        auto add = [&](int group) {
            const lines_sse2::TLanes found = lines_sse2::MayFit(lanes, groups_.Colours(group), groups_.Lengths(group));
            lending |= TGroups::Cells(group, found.lending);
            mayFit |= TGroups::Cells(group, found.mayFit);
            onTheLine |= TGroups::Cells(group, found.onTheLine);
        };
        add(0), add(1), add(2), add(3), add(4), add(5);
        // A repeat of the cell before it where that cell lends a line; else of the last before it
        // that does, looked for.
        std::uint32_t tries = mayFit & ~(groups_.SameAsBefore() & lending << 1);
        for (std::uint32_t unsure = tries & ~(lending << 1); unsure; unsure &= unsure - 1) {
            const int cell = std::countr_zero(unsure);
            const std::uint32_t before = lending & ((1u << cell) - 1);
            if (before &&
                grids_.colour[grids_.Cell(at_, 31 - std::countl_zero(before))] == grids_.colour[grids_.Cell(at_, cell)])
                tries &= ~(1u << cell);
        }
        return {tries, onTheLine & tries, lending & ~(groups_.SameAsBefore() & lending << 1)};
    }

private:
    TWindowGrids grids_;
    std::size_t at_;
    lines_sse2::TGroups groups_;
};
#else
class TWindowLines {
public:
    TWindowLines(const TWindowGrids& grids, std::size_t at) : grids_(grids), at_(at) { }

    std::int32_t Longest2() const { return LongestLineAroundExactly(grids_, at_); }
    TLinesAround Lines(const TLineAsker& asker) const { return LinesAroundExactly(grids_, at_, asker); }

private:
    TWindowGrids grids_;
    std::size_t at_;
};
#endif
