#include "formats/rows_24.h"

#include "formats/shuffle_rows.h"

#include <algorithm>
#include <cstring>

void Decode24RowPortable(const std::uint8_t* row, int count, TColor* out)
{
    // Four bytes at a time where a fourth byte follows in the row, which is all but the last pixel.
    int x = 0;
    for (; x + 1 < count; ++x, row += 3) {
        std::uint32_t bgr;
        std::memcpy(&bgr, row, sizeof bgr);
        out[x] = ((bgr & 0xFF) << 16) | (bgr & 0xFF00) | ((bgr >> 16) & 0xFF);
    }
    for (; x < count; ++x, row += 3)
        out[x] = TColor(row[2]) | (TColor(row[1]) << 8) | (TColor(row[0]) << 16);
}

void Encode24RowPortable(const TColor* row, int count, std::uint8_t* out)
{
    for (int x = 0; x < count; ++x, out += 3) {
        out[0] = GetBValue(row[x]);
        out[1] = GetGValue(row[x]);
        out[2] = GetRValue(row[x]);
    }
}

#ifdef TOVRIN_SHUFFLE_ROWS
namespace {

__attribute__((target("ssse3"))) void Decode24RowShuffled(const std::uint8_t* row, int count, TRowStores stores,
                                                          TColor* out)
{
    // Each step reads 16 bytes and uses 12: red, green, blue of four pixels, and a zero byte each.
    const __m128i order = _mm_setr_epi8(2, 1, 0, -1, 5, 4, 3, -1, 8, 7, 6, -1, 11, 10, 9, -1);
    int x = 0;
    if (stores == TRowStores::cached) {
        for (; x + 6 <= count; x += 4, row += 12) {
            const __m128i bgr = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), _mm_shuffle_epi8(bgr, order));
        }
    } else {
        // Streamed stores are whole aligned 16 bytes: the pixels before the first such place go
        // the portable way.
        x = std::min(count, int((16 - reinterpret_cast<std::uintptr_t>(out) % 16) % 16 / sizeof(TColor)));
        Decode24RowPortable(row, x, out);
        row += 3 * x;
        for (; x + 6 <= count; x += 4, row += 12) {
            const __m128i bgr = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row));
            _mm_stream_si128(reinterpret_cast<__m128i*>(out + x), _mm_shuffle_epi8(bgr, order));
        }
        // Streamed stores are ordered with the others before the row is done.
        _mm_sfence();
    }
    Decode24RowPortable(row, count - x, out + x);
}

__attribute__((target("ssse3"))) void Encode24RowShuffled(const TColor* row, int count, std::uint8_t* out)
{
    // Each step writes 16 bytes of which 12 are four pixels; the other 4 are the next step's, so
    // the last steps are left to the portable loop, which writes no further than the row.
    const __m128i order = _mm_setr_epi8(2, 1, 0, 6, 5, 4, 10, 9, 8, 14, 13, 12, -1, -1, -1, -1);
    int x = 0;
    for (; x + 6 <= count; x += 4, out += 12) {
        const __m128i colours = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + x));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_shuffle_epi8(colours, order));
    }
    Encode24RowPortable(row + x, count - x, out);
}

}  // namespace
#endif

void Decode24Row(const std::uint8_t* row, int count, [[maybe_unused]] TRowStores stores, TColor* out)
{
#ifdef TOVRIN_SHUFFLE_ROWS
    if (CanShuffleRows()) {
        Decode24RowShuffled(row, count, stores, out);
        return;
    }
#endif
    Decode24RowPortable(row, count, out);
}

void Encode24Row(const TColor* row, int count, std::uint8_t* out)
{
#ifdef TOVRIN_SHUFFLE_ROWS
    if (CanShuffleRows()) {
        Encode24RowShuffled(row, count, out);
        return;
    }
#endif
    Encode24RowPortable(row, count, out);
}
