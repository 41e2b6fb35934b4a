/*
 * Turns rows of 32-bit pixels into colours with red in the low byte, green and blue above it and a
 * zero top byte. ByteChannelsOf comes first and describes one layout twice: as bit shifts for the
 * portable loop and as a byte order for the shuffling kernel. Decode32Row picks the kernel at run
 * time, and the kernel leaves what does not fill a step of four to the portable loop, so the two
 * descriptions must agree.
 */
#include "formats/rows_32.h"

#include "formats/shuffle_rows.h"

#include <algorithm>
#include <cstring>

std::optional<TByteChannels> ByteChannelsOf(const std::array<std::uint32_t, 3>& masks)
{
    // Only eight set bits on a byte boundary match: 0x00FF0000 gives 16, while 0xF800 or an absent
    // mask of 0 gives -1, which refuses the whole layout.
    const auto start = [](std::uint32_t mask) {
        for (int bit = 0; bit < 32; bit += 8)
            if (mask == 0xFFu << bit)
                return bit;
        return -1;
    };
    TByteChannels channels {start(masks[0]), start(masks[1]), start(masks[2])};
    if (channels.red < 0 || channels.green < 0 || channels.blue < 0)
        return std::nullopt;
    // With red at bit 16, green at 8 and blue at 0, pixel 1 gets 6, 5, 4 and 0x80, since a
    // little-endian word keeps bit 16 in its byte 2.
    for (int pixel = 0; pixel < 4; ++pixel) {
        channels.order[std::size_t(4 * pixel)] = std::uint8_t(4 * pixel + channels.red / 8);
        channels.order[std::size_t(4 * pixel + 1)] = std::uint8_t(4 * pixel + channels.green / 8);
        channels.order[std::size_t(4 * pixel + 2)] = std::uint8_t(4 * pixel + channels.blue / 8);
        channels.order[std::size_t(4 * pixel + 3)] = 0x80;
    }
    return channels;
}

void Decode32RowPortable(const std::uint8_t* row, int count, const TByteChannels& channels, TColor* out)
{
    for (int x = 0; x < count; ++x, row += 4) {
        std::uint32_t word;
        std::memcpy(&word, row, sizeof word);
        out[x] = ((word >> channels.red) & 0xFF) | (((word >> channels.green) & 0xFF) << 8) |
            (((word >> channels.blue) & 0xFF) << 16);
    }
}

#ifdef TOVRIN_SHUFFLE_ROWS
namespace {

__attribute__((target("ssse3"))) void Decode32RowShuffled(const std::uint8_t* row, int count,
                                                          const TByteChannels& channels, TRowStores stores, TColor* out)
{
    const __m128i shuffle = _mm_loadu_si128(reinterpret_cast<const __m128i*>(channels.order.data()));
    int x = 0;
    if (stores == TRowStores::cached) {
        // Sixteen bytes are exactly four pixels, so this bound alone keeps loads and stores inside
        // the row.
        for (; x + 4 <= count; x += 4) {
            const __m128i words = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + 4 * x));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), _mm_shuffle_epi8(words, shuffle));
        }
    } else {
        // Streamed stores are whole aligned 16 bytes: the pixels before the first such place go
        // the portable way.
        const int head = int((16 - reinterpret_cast<std::uintptr_t>(out) % 16) % 16 / sizeof(TColor));
        // With `out` 8 bytes past an aligned place the head is 2 pixels; a row no longer than its
        // head is finished here.
        x = std::min(head, count);
        Decode32RowPortable(row, x, channels, out);
        for (; x + 4 <= count; x += 4) {
            const __m128i words = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + 4 * x));
            _mm_stream_si128(reinterpret_cast<__m128i*>(out + x), _mm_shuffle_epi8(words, shuffle));
        }
        // Streamed stores are ordered with the others before the row is done.
        _mm_sfence();
    }
    Decode32RowPortable(row + 4 * x, count - x, channels, out + x);
}

}  // namespace
#endif

void Decode32Row(const std::uint8_t* row, int count, const TByteChannels& channels, [[maybe_unused]] TRowStores stores,
                 TColor* out)
{
#ifdef TOVRIN_SHUFFLE_ROWS
    if (CanShuffleRows()) {
        Decode32RowShuffled(row, count, channels, stores, out);
        return;
    }
#endif
    Decode32RowPortable(row, count, channels, out);
}
