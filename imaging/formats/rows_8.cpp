#include "formats/rows_8.h"

#include <algorithm>

#if defined(__SSE2__)
#define TOVRIN_STREAMED_ROWS 1
#include <emmintrin.h>
#endif

void Decode8Row(const std::uint8_t* row, int count, const std::array<TColor, 256>& lookup,
                [[maybe_unused]] TRowStores stores, TColor* out)
{
    int x = 0;
#ifdef TOVRIN_STREAMED_ROWS
    if (stores == TRowStores::pastCaches) {
        // Streamed stores are whole aligned 16 bytes: the pixels before the first such place are
        // stored the usual way.
        const int head = std::min(count, int((16 - reinterpret_cast<std::uintptr_t>(out) % 16) % 16 / sizeof(TColor)));
        for (; x < head; ++x)
            out[x] = lookup[row[x]];
        for (; x + 4 <= count; x += 4)
            _mm_stream_si128(reinterpret_cast<__m128i*>(out + x),
                             _mm_setr_epi32(int(lookup[row[x]]), int(lookup[row[x + 1]]), int(lookup[row[x + 2]]),
                                            int(lookup[row[x + 3]])));
        // Ordered with the stores that follow, as a row written the usual way would be.
        _mm_sfence();
    }
#endif
    for (; x < count; ++x)
        out[x] = lookup[row[x]];
}
