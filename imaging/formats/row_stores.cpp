#include "formats/row_stores.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#define TOVRIN_STREAMED_ROWS 1
#include <emmintrin.h>
#endif

TRowStores RowStoresFor(std::uint64_t pictureBytes, bool memoryReused)
{
    return memoryReused && pictureBytes >= kPastCachesFrom ? TRowStores::pastCaches : TRowStores::cached;
}

void PutRow(const TColor* row, int count, [[maybe_unused]] TRowStores stores, TColor* out)
{
#ifdef TOVRIN_STREAMED_ROWS
    if (stores == TRowStores::pastCaches) {
        // Streamed stores are whole aligned 16 bytes: the pixels before the first such place, and
        // those after the last, are copied.
        const int head = std::min(count, int((16 - reinterpret_cast<std::uintptr_t>(out) % 16) % 16 / sizeof(TColor)));
        std::memcpy(out, row, std::size_t(head) * sizeof(TColor));
        int x = head;
        for (; x + 4 <= count; x += 4)
            _mm_stream_si128(reinterpret_cast<__m128i*>(out + x),
                             _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + x)));
        std::memcpy(out + x, row + x, std::size_t(count - x) * sizeof(TColor));
        // Ordered with the stores that follow, as a row written the usual way would be.
        _mm_sfence();
        return;
    }
#endif
    std::memcpy(out, row, std::size_t(count) * sizeof(TColor));
}
