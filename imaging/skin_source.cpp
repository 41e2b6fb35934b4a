/*
 * Converts between icons, RGBA artwork and the strips that hold one square cell a slot.
 * Key-coloured or masked pixels become clear and the others opaque. A strip has one row of cells,
 * or two with the light artwork above the dark; the two-row functions build on the one-row ones,
 * which check the sizes. Dark artwork in memory is optional for each slot, while a dark row has a
 * picture in every cell, and the last two functions translate between these forms.
 */
#include "skin_source.h"

#include "errors.h"
#include "skin_strip.h"

#include <algorithm>
#include <string>

// Only the exact key colour turns clear; a shade next to it stays as an opaque pixel.
TRgbaPicture SourceFromKeyPicture(const TBitmap& picture)
{
    TRgbaPicture source(picture.Width(), picture.Height());
    for (int y = 0; y < picture.Height(); ++y) {
        const TColor* in = picture.ScanLine(y);
        TRgba* out = source.ScanLine(y);
        for (int x = 0; x < picture.Width(); ++x)
            out[x] = in[x] == clFuchsia ? TRgba {} : OpaqueRgba(in[x]);
    }
    return source;
}

// `icon.pixels` must hold width × height entries, row after row without padding. A masked pixel
// gives up its colour as well: it becomes all zeros.
TRgbaPicture SourceFromIcon(const TImageList::TIcon& icon, int width, int height)
{
    TRgbaPicture source(width, height);
    for (int y = 0; y < height; ++y) {
        const TColor* in = icon.pixels.data() + std::size_t(y) * std::size_t(width);
        TRgba* out = source.ScanLine(y);
        for (int x = 0; x < width; ++x)
            out[x] = (in[x] & TImageList::kTransparentBit) ? TRgba {} : OpaqueRgba(in[x]);
    }
    return source;
}

// Counts alpha 1 to 254, the pixels that are neither clear nor opaque.
int PartlyTransparentPixels(const TRgbaPicture& picture)
{
    int count = 0;
    for (int y = 0; y < picture.Height(); ++y) {
        const TRgba* row = picture.ScanLine(y);
        count += int(std::count_if(row, row + picture.Width(),
                                   [](TRgba pixel) { return pixel.alpha != 0 && pixel.alpha != 255; }));
    }
    return count;
}

TRgbaPicture ComposeSourceStrip(std::span<const TRgbaPicture> sources)
{
    if (sources.empty())
        throw EInvalidImageSize();
    // Cell n starts at column n × kIconSize, in the order of the sources; CutSourceStrip reads
    // them back the same way.
    TRgbaPicture strip(kIconSize * int(sources.size()), kIconSize);
    for (std::size_t cell = 0; cell < sources.size(); ++cell) {
        const TRgbaPicture& source = sources[cell];
        if (source.Width() != kIconSize || source.Height() != kIconSize)
            throw EInvalidImageSize();
        for (int y = 0; y < kIconSize; ++y)
            std::copy_n(source.ScanLine(y), kIconSize, strip.ScanLine(y) + cell * kIconSize);
    }
    return strip;
}

std::vector<TRgbaPicture> CutSourceStrip(const TRgbaPicture& strip)
{
    // A width of 0 passes the remainder test, so the count needs its own lower limit.
    const int cells = strip.Width() / kIconSize;
    if (strip.Height() != kIconSize || strip.Width() % kIconSize != 0 || cells < 1 || cells > kSlotCount)
        throw EImageError("The skin source is " + std::to_string(strip.Width()) + " \xC3\x97 " +
                          std::to_string(strip.Height()) + "; a skin source is " + std::to_string(kIconSize) +
                          " pixels high (" + std::to_string(2 * kIconSize) + " with dark artwork) and " +
                          std::to_string(kIconSize) + " pixels wide for each of 1 to " + std::to_string(kSlotCount) +
                          " slots");
    std::vector<TRgbaPicture> sources(std::size_t(cells), TRgbaPicture(kIconSize, kIconSize));
    for (int cell = 0; cell < cells; ++cell)
        for (int y = 0; y < kIconSize; ++y)
            std::copy_n(strip.ScanLine(y) + cell * kIconSize, kIconSize, sources[std::size_t(cell)].ScanLine(y));
    return sources;
}

// Each slot needs a picture in both rows, so a slot without dark artwork must come with the
// picture it shows there instead.
TRgbaPicture ComposeSourceRows(std::span<const TRgbaPicture> light, std::span<const TRgbaPicture> dark)
{
    if (light.size() != dark.size())
        throw EInvalidImageSize();
    const TRgbaPicture top = ComposeSourceStrip(light);
    const TRgbaPicture bottom = ComposeSourceStrip(dark);
    TRgbaPicture strip(top.Width(), 2 * kIconSize);
    for (int y = 0; y < kIconSize; ++y) {
        std::copy_n(top.ScanLine(y), top.Width(), strip.ScanLine(y));
        std::copy_n(bottom.ScanLine(y), bottom.Width(), strip.ScanLine(kIconSize + y));
    }
    return strip;
}

// Gives the number of rows, or 0 for a size that is no source strip.
int SourceRowsOf(int width, int height, bool marked)
{
    const int cells = width / kIconSize;
    if (width % kIconSize != 0 || cells < 1 || cells > kSlotCount)
        return 0;
    if (height == kIconSize)
        return 1;
    // Two cells wide and two rows high is a square, which could as well be an ordinary picture, so
    // it counts as two rows only when `marked`. Three cells wide and two rows high gives 2 either
    // way.
    if (height == 2 * kIconSize && (marked || width != height))
        return 2;
    return 0;
}

TSourceRows CutSourceRows(const TRgbaPicture& strip)
{
    // Anything else is told by the one-row rule, the whole picture's size in its text.
    if (SourceRowsOf(strip.Width(), strip.Height(), true) != 2)
        return {CutSourceStrip(strip), {}};
    // The size counts as marked here, so a square of two by two cells is cut into rows; a caller
    // that is unsure must ask SourceRowsOf first. A one-row strip comes back with its dark part
    // empty.
    TRgbaPicture top(strip.Width(), kIconSize);
    TRgbaPicture bottom(strip.Width(), kIconSize);
    for (int y = 0; y < kIconSize; ++y) {
        std::copy_n(strip.ScanLine(y), strip.Width(), top.ScanLine(y));
        std::copy_n(strip.ScanLine(kIconSize + y), strip.Width(), bottom.ScanLine(y));
    }
    return {CutSourceStrip(top), CutSourceStrip(bottom)};
}

std::vector<TRgbaPicture> ToolbarArtwork(std::span<const TRgbaPicture> light, const TDarkSources& dark,
                                         TToolbar toolbar)
{
    std::vector<TRgbaPicture> artwork(light.begin(), light.end());
    // `dark` may be shorter than `light`: slots past its end, like those without an entry, keep
    // their light picture.
    if (toolbar == TToolbar::Dark)
        for (std::size_t slot = 0; slot < std::min(artwork.size(), dark.size()); ++slot)
            if (dark[slot])
                artwork[slot] = *dark[slot];
    return artwork;
}

// The way back from ToolbarArtwork. A dark picture equal to the light one is left out, so that
// slot goes on showing its source on the dark toolbar even after the source changes. Slots past
// the end of `dark` get none, and dark pictures past the end of `light` are ignored.
TDarkSources DarkSourcesWhereTheyDiffer(std::span<const TRgbaPicture> light, std::span<const TRgbaPicture> dark)
{
    TDarkSources sources(light.size());
    for (std::size_t slot = 0; slot < std::min(light.size(), dark.size()); ++slot)
        if (dark[slot] != light[slot])
            sources[slot] = dark[slot];
    return sources;
}
