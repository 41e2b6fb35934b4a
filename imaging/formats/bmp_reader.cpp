// Reading Windows BMP files' rows, once their headers are read (bmp_headers.cpp). Layout as
// Microsoft documents it: https://learn.microsoft.com/windows/win32/gdi/bitmap-storage
#include "formats/bmp_reader.h"

#include "errors.h"
#include "formats/little_endian.h"
#include "formats/row_stores.h"
#include "formats/rows_24.h"
#include "formats/rows_32.h"
#include "formats/rows_565.h"
#include "formats/rows_8.h"

#include <algorithm>
#include <bit>

std::uint8_t ScaleChannel(std::uint32_t value, int bits)
{
    if (bits <= 0)
        return 0;
    const std::uint64_t full = (std::uint64_t(1) << bits) - 1;
    // `full` is odd, so the quotient never lies exactly half-way and this rounds to nearest.
    return std::uint8_t((std::uint64_t(value) * 255 + full / 2) / full);
}

namespace {

// One channel of a bit-field pixel, scaled to 8 bits.
class TChannel {
public:
    explicit TChannel(std::uint32_t mask)
        : mask_(mask), shift_(mask ? std::countr_zero(mask) : 0), bits_(mask ? std::bit_width(mask >> shift_) : 0)
    {
        if (bits_ <= 8)
            for (std::uint32_t value = 0; value < (1u << bits_); ++value)
                table_[value] = ScaleChannel(value, bits_);
    }

    std::uint32_t operator()(std::uint32_t pixel) const
    {
        const std::uint32_t value = (pixel & mask_) >> shift_;
        return bits_ <= 8 ? table_[value] : ScaleChannel(value, bits_);
    }

private:
    std::uint32_t mask_;
    int shift_;
    int bits_;
    std::array<std::uint8_t, 256> table_ {};
};

class TBitFields {
public:
    explicit TBitFields(const std::array<std::uint32_t, 3>& masks) : red_(masks[0]), green_(masks[1]), blue_(masks[2])
    {
    }
    TColor operator()(std::uint32_t pixel) const { return red_(pixel) | (green_(pixel) << 8) | (blue_(pixel) << 16); }

private:
    TChannel red_, green_, blue_;
};

// Every index the depth can hold maps to a colour; those past the file's table are black.
std::array<TColor, 256> PaletteLookup(const std::vector<TColor>& palette)
{
    std::array<TColor, 256> lookup {};
    std::copy_n(palette.begin(), std::min<std::size_t>(palette.size(), lookup.size()), lookup.begin());
    return lookup;
}

// Indices of `bits` bits, the first pixel in a byte's highest bits: a whole byte at a time, its
// pixels by shifts the compiler knows, and the last part byte alone.
template <int bits>
void DecodePackedRow(const std::uint8_t* row, int count, const std::array<TColor, 256>& lookup, TColor* out)
{
    constexpr int perByte = 8 / bits;
    constexpr unsigned mask = (1u << bits) - 1;
    const int whole = count / perByte;
    for (int byte = 0; byte < whole; ++byte, out += perByte) {
        const unsigned value = row[byte];
        for (int k = 0; k < perByte; ++k)
            out[k] = lookup[(value >> (8 - bits * (k + 1))) & mask];
    }
    for (int k = 0; k < count - whole * perByte; ++k)
        out[k] = lookup[(unsigned(row[whole]) >> (8 - bits * (k + 1))) & mask];
}

// Indices of fewer than 8 bits.
void DecodePackedIndexRow(const std::uint8_t* row, int count, int bitsPerPixel, const std::array<TColor, 256>& lookup,
                          TColor* out)
{
    switch (bitsPerPixel) {
    case 4:
        DecodePackedRow<4>(row, count, lookup, out);
        return;
    case 2:
        DecodePackedRow<2>(row, count, lookup, out);
        return;
    default:
        DecodePackedRow<1>(row, count, lookup, out);
        return;
    }
}

void Decode16Row(const std::uint8_t* row, int count, const TBitFields& fields, TColor* out)
{
    for (int x = 0; x < count; ++x, row += 2)
        out[x] = fields(std::uint32_t(row[0] | (row[1] << 8)));
}

void Decode32BitFieldsRow(const std::uint8_t* row, int count, const TBitFields& fields, TColor* out)
{
    for (int x = 0; x < count; ++x, row += 4)
        out[x] = fields(U32({row, 4}, 0));
}

// A few hundred kilobytes of rows are read at a time, so that a large file is never held whole.
constexpr std::uint64_t kRowsBlockBytes = 256 * 1024;

// Calls `decode(row, count, out)` for each row, with the whole pixels the file holds of it; the
// rest of the picture is black. Rows stored past the caches are decoded into a line that stays in
// them, and put from there.
template <typename TRowDecoder>
void DecodeEachRow(const TBmpInfo& info, TByteSource& source, TPixels& pixels, TRowDecoder decode,
                   TRowStores stores = TRowStores::cached)
{
    std::vector<TColor> line(stores == TRowStores::pastCaches ? std::size_t(info.width) : 0);
    const std::uint64_t rowBytes = info.RowBytes();
    const std::uint64_t rowsPerBlock = std::max<std::uint64_t>(1, kRowsBlockBytes / rowBytes);
    for (std::uint64_t first = 0; first < std::uint64_t(info.height); first += rowsPerBlock) {
        const std::uint64_t rows = std::min<std::uint64_t>(rowsPerBlock, std::uint64_t(info.height) - first);
        const std::uint64_t start = first * rowBytes;
        const std::uint64_t wanted = start < info.pixelBytes ? std::min(rows * rowBytes, info.pixelBytes - start) : 0;
        const auto data =
            wanted ? source.Read(info.pixelOffset + start, std::size_t(wanted)) : std::span<const std::uint8_t>();
        for (std::uint64_t row = 0; row < rows; ++row) {
            const int fileRow = int(first + row);
            const int y = info.topDown ? fileRow : info.height - 1 - fileRow;
            TColor* out = pixels.data() + std::size_t(y) * std::size_t(info.width);
            const std::uint64_t rowStart = row * rowBytes;
            const std::uint64_t held =
                data.size() > rowStart ? std::min<std::uint64_t>(rowBytes, data.size() - rowStart) : 0;
            // A row cut short keeps its whole pixels.
            const int count =
                int(std::min<std::uint64_t>(std::uint64_t(info.width), held * 8 / std::uint64_t(info.bitsPerPixel)));
            if (count > 0 && line.empty()) {
                decode(data.data() + rowStart, count, out);
            } else if (count > 0) {
                decode(data.data() + rowStart, count, line.data());
                PutRow(line.data(), count, stores, out);
            }
            std::fill(out + std::max(count, 0), out + info.width, clBlack);
        }
    }
}

// From this many pixels on, a 16-bit picture is decoded through a colour for each of the 65536 values.
constexpr std::uint64_t kWholeTableFrom = 65536;

// Each depth's tables are made once a picture, and only the tables it needs: the channel tables
// cost more than decoding an icon.
void DecodeRows(const TBmpInfo& info, TByteSource& data, TPixels& pixels, TRowStores stores)
{
    switch (info.bitsPerPixel) {
    case 24:
        DecodeEachRow(info, data, pixels,
                      [&](const std::uint8_t* row, int count, TColor* out) { Decode24Row(row, count, stores, out); });
        return;
    case 16: {
        // The usual masks have a row kernel of their own.
        if (info.masks == k565Masks) {
            DecodeEachRow(info, data, pixels, Decode565Row);
            return;
        }
        const TBitFields fields(info.masks);
        if (std::uint64_t(info.width) * std::uint64_t(info.height) < kWholeTableFrom) {
            DecodeEachRow(info, data, pixels, [&](const std::uint8_t* row, int count, TColor* out) {
                Decode16Row(row, count, fields, out);
            });
            return;
        }
        // A large picture pays for a colour for every 16-bit value, and then takes one look-up a pixel.
        std::vector<TColor> colours(65536);
        for (std::uint32_t value = 0; value < colours.size(); ++value)
            colours[value] = fields(value);
        DecodeEachRow(info, data, pixels, [&](const std::uint8_t* row, int count, TColor* out) {
            for (int x = 0; x < count; ++x, row += 2)
                out[x] = colours[std::size_t(row[0] | (row[1] << 8))];
        });
        return;
    }
    case 32:
        // Channels of a whole byte each are a shuffle of the row's bytes, for any order of them.
        if (const auto channels = ByteChannelsOf(info.masks)) {
            DecodeEachRow(info, data, pixels, [&](const std::uint8_t* row, int count, TColor* out) {
                Decode32Row(row, count, *channels, stores, out);
            });
        } else {
            const TBitFields fields(info.masks);
            DecodeEachRow(info, data, pixels, [&](const std::uint8_t* row, int count, TColor* out) {
                Decode32BitFieldsRow(row, count, fields, out);
            });
        }
        return;
    case 8: {
        const auto lookup = PaletteLookup(info.palette);
        DecodeEachRow(info, data, pixels, [&](const std::uint8_t* row, int count, TColor* out) {
            Decode8Row(row, count, lookup, stores, out);
        });
        return;
    }
    default: {
        const auto lookup = PaletteLookup(info.palette);
        // Packed rows go through the line when their stores go past the caches: at 4096² that took
        // 4 bits from 1.7 to 1.0–1.2 times a memcpy and 1 bit from 1.9 to 1.0–1.2. The 8-, 24- and
        // 32-bit kernels stream their stores themselves; 16 bits, whose kernel does more between
        // its stores, measured slower streamed, through the line or not.
        DecodeEachRow(
            info, data, pixels,
            [&](const std::uint8_t* row, int count, TColor* out) {
                DecodePackedIndexRow(row, count, info.bitsPerPixel, lookup, out);
            },
            stores);
        return;
    }
    }
}

// An 8-bit run is written a few pixels at a time, as many as the compiler stores at once; its last
// step may run past its end, onto pixels the codes after it write again, or into the line's slack.
constexpr int kRunStep = 8;

// The runs from `at` on, clipped at the row's end, into `line` from the pen on; stops at the first
// code that is not a run (its count 0) or at the end of the codes, and says where. Runs are most
// of the codes: in a loop of their own the pen stays in a register.
template <bool fourBit>
std::size_t DecodeRuns(std::span<const std::uint8_t> data, std::size_t at, const std::array<TColor, 256>& lookup,
                       int width, TColor* line, int& x)
{
    int pen = x;
    for (; at + 2 <= data.size() && data[at] > 0; at += 2) {
        const int end = std::min(width, pen + data[at]);
        const std::uint8_t code = data[at + 1];
        if constexpr (fourBit) {
            const TColor colours[2] = {lookup[code >> 4], lookup[code & 0x0F]};
            for (int i = 0; pen < end; ++i, ++pen)
                line[pen] = colours[i % 2];
        } else {
            // The pen is at most at the row's end, so a first step always fits the line.
            const TColor colour = lookup[code];
            int step = pen;
            do {
                for (int k = 0; k < kRunStep; ++k)
                    line[step + k] = colour;
                step += kRunStep;
            } while (step < end);
            pen = end;
        }
    }
    x = pen;
    return at;
}

// Run-length codes, rows bottom-up: (n, c) is a run of n pixels; (0, 0) ends the line, (0, 1) the
// picture, (0, 2, dx, dy) moves the pen; (0, n ≥ 3) is n literal indices padded to a word.
// Runs are clipped at the row's end and codes below the picture's top are dropped. The pen only
// moves forward, so the pixels it skips (the rest of an ended line, a move's gap, what the codes
// never reach) are written black as it skips them, and every pixel is written once.
// Codes that stop short of the end-of-picture code, with the pen still inside the picture, were
// cut short: the rows from the pen's up are missing (its own only if it is not whole yet).
// Each row is made in a line that stays in the caches and put into the picture once it is done.
template <bool fourBit>
TCutShort DecodeRunLength(const TBmpInfo& info, std::span<const std::uint8_t> data, TPixels& pixels, TRowStores stores)
{
    const auto lookup = PaletteLookup(info.palette);
    const int width = info.width;
    const int height = info.height;
    std::vector<TColor> lineMemory(std::size_t(width) + kRunStep);
    TColor* const line = lineMemory.data();
    int x = 0;
    int row = 0;  // counted from the bottom
    // Blackens from the pen to (toX, toRow), or to the picture's end, and puts the pen there.
    auto skipTo = [&](int toX, int toRow) {
        for (; row < toRow && row < height; ++row, x = 0) {
            std::fill(line + x, line + width, clBlack);
            PutRow(line, width, stores, pixels.data() + std::size_t(height - 1 - row) * std::size_t(width));
        }
        if (row < height)
            std::fill(line + x, line + std::max(x, toX), clBlack);
        x = std::max(x, toX);
    };

    std::size_t at = 0;
    bool ended = false;
    while (row < height) {
        at = DecodeRuns<fourBit>(data, at, lookup, width, line, x);
        if (at + 2 > data.size())
            break;
        const std::uint8_t code = data[at + 1];
        at += 2;
        if (code == 0) {
            skipTo(0, row + 1);
        } else if (code == 1) {
            ended = true;
            break;
        } else if (code == 2) {
            if (at + 2 > data.size())
                break;
            const int dx = data[at];
            const int dy = data[at + 1];
            at += 2;
            skipTo(std::min(width, x + dx), row + dy);
        } else {
            const std::size_t literalBytes = fourBit ? (code + 1u) / 2 : code;
            const std::size_t heldBytes = std::min(literalBytes, data.size() - at);
            const int held = int(fourBit ? std::min<std::size_t>(code, heldBytes * 2) : heldBytes);
            const int end = std::min(width, x + held);
            const std::uint8_t* literal = data.data() + at;
            if constexpr (fourBit) {
                for (int i = 0; x < end; ++i, ++x)
                    line[x] = lookup[(i % 2) ? literal[i / 2] & 0x0F : literal[i / 2] >> 4];
            } else {
                for (int i = 0; x < end; ++i, ++x)
                    line[x] = lookup[literal[i]];
            }
            at += (literalBytes + 1) & ~std::size_t(1);
        }
    }
    TCutShort cutShort {0, height};
    if (!ended && row < height)
        cutShort.missingRows = height - row - (x >= width ? 1 : 0);
    skipTo(0, height);
    return cutShort;
}

}  // namespace

TCutShort CutShortOf(const TBmpInfo& info)
{
    if (IsRunLength(info) || info.RowBytes() == 0)
        return {};
    // A row is whole once its pixels are, padding or not.
    const std::uint64_t used = (std::uint64_t(info.width) * std::uint64_t(info.bitsPerPixel) + 7) / 8;
    const std::uint64_t whole = (info.pixelBytes + info.RowBytes() - used) / info.RowBytes();
    const int held = int(std::min<std::uint64_t>(whole, std::uint64_t(info.height)));
    return {info.height - held, info.height};
}

std::string CutShortText(const TCutShort& cutShort)
{
    return "cut short: " + std::to_string(cutShort.missingRows) + " of " + std::to_string(cutShort.rows) +
        (cutShort.rows == 1 ? " row" : " rows") + " missing";
}

TCutShort CutShortOf(TByteSource& source, const TBmpInfo& info)
{
    if (!IsRunLength(info))
        return CutShortOf(info);
    TPixels scratch;
    return DecodeBmp(source, info, scratch);
}

TBitmap DecodeBmp(TByteSource& source, const TBmpInfo& info)
{
    TPixels pixels;
    DecodeBmp(source, info, pixels);
    TBitmap bitmap;
    bitmap.Assign(info.width, info.height, std::move(pixels));
    return bitmap;
}

TCutShort DecodeBmp(TByteSource& source, const TBmpInfo& info, TPixels& pixels)
{
    const std::size_t count = std::size_t(info.width) * std::size_t(info.height);
    const TRowStores stores = RowStoresFor(count * sizeof(TColor), pixels.capacity() >= count);
    pixels.resize(count);
    if (IsRunLength(info)) {
        const auto codes = source.Read(info.pixelOffset, std::size_t(info.pixelBytes));
        return info.compression == BI_RLE4 ? DecodeRunLength<true>(info, codes, pixels, stores)
                                           : DecodeRunLength<false>(info, codes, pixels, stores);
    }
    DecodeRows(info, source, pixels, stores);
    return CutShortOf(info);
}
