/*
 * Widens 5-6-5 pixels to 8-bit channels, rounding to nearest. Decode565Row takes eight pixels a
 * step where SSE2 is compiled in and leaves the remainder, or without SSE2 the whole row, to
 * Decode565RowPortable. Both must round alike, or a pixel's colour would depend on its place in
 * the row.
 */
#include "formats/rows_565.h"

#if defined(__SSE2__)
#define TOVRIN_SSE2_ROWS 1
#include <emmintrin.h>
#endif

void Decode565RowPortable(const std::uint8_t* row, int count, TColor* out)
{
    for (int x = 0; x < count; ++x, row += 2) {
        const std::uint32_t pixel = std::uint32_t(row[0] | (row[1] << 8));
        // Adding half the divisor rounds the quotient: a red of 16 gives (4080 + 15) / 31 = 132,
        // where 4080 / 31 alone would be cut to 131.
        const std::uint32_t red = ((pixel >> 11) * 255 + 15) / 31;
        const std::uint32_t green = (((pixel >> 5) & 63) * 255 + 31) / 63;
        const std::uint32_t blue = ((pixel & 31) * 255 + 15) / 31;
        out[x] = red | (green << 8) | (blue << 16);
    }
}

void Decode565Row(const std::uint8_t* row, int count, TColor* out)
{
    int x = 0;
#ifdef TOVRIN_SSE2_ROWS
    // The rounded quotients in 16 bits: n / 31 is (n × 8457) >> 18 and n / 63 is (n × 16645) >> 20
    // for every n the channels give (up to 7,920 and 16,096), the high half of a 16-bit product
    // shifted on.
    const __m128i low5 = _mm_set1_epi16(31), low6 = _mm_set1_epi16(63);
    const __m128i times255 = _mm_set1_epi16(255);
    const __m128i half31 = _mm_set1_epi16(15), half63 = _mm_set1_epi16(31);
    const __m128i by31 = _mm_set1_epi16(8457), by63 = _mm_set1_epi16(16645);
    for (; x + 8 <= count; x += 8, row += 16) {
        const __m128i pixels = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row));
        // The logical shift leaves only red's five bits, so red needs no mask.
        const __m128i red5 = _mm_srli_epi16(pixels, 11);
        const __m128i green6 = _mm_and_si128(_mm_srli_epi16(pixels, 5), low6);
        const __m128i blue5 = _mm_and_si128(pixels, low5);
        auto scale = [&](__m128i value, __m128i half, __m128i by, int shift) {
            return _mm_srli_epi16(_mm_mulhi_epu16(_mm_add_epi16(_mm_mullo_epi16(value, times255), half), by), shift);
        };
        // Each 16-bit lane holds red below green; interleaved with the blue lanes it makes 32-bit
        // colours with a zero top byte, the low halves giving the first four pixels.
        const __m128i redGreen =
            _mm_or_si128(scale(red5, half31, by31, 2), _mm_slli_epi16(scale(green6, half63, by63, 4), 8));
        const __m128i blue = scale(blue5, half31, by31, 2);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), _mm_unpacklo_epi16(redGreen, blue));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x + 4), _mm_unpackhi_epi16(redGreen, blue));
    }
#endif
    Decode565RowPortable(row, count - x, out + x);
}
