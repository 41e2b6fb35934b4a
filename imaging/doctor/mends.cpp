/*
 * Mends fringe and near-key pixels, both in flattened key-colour icons and in the RGBA artwork
 * they are made from. Each mend first finds its pixels over a whole picture and then writes to a
 * copy, so no pixel is judged by a neighbour already mended in that pass. The image-list functions
 * render a slot, mend the bitmap and put it back if it differs. The source mend flattens the
 * artwork, finds pixels in that icon and changes the artwork at the same positions.
 */
#include "doctor/key_colour_doctor.h"

#include "doctor/near_key.h"
#include "matte.h"
#include "skin_strip.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace {

// An unchanged icon is not written back, so the list gets no needless replacement and the caller
// returns false.
bool ReplaceIcon(TImageList& imageList, int index, const TBitmap& before, const TBitmap& after)
{
    if (after == before)
        return false;
    imageList.ReplaceMasked(index, after, clFuchsia);
    return true;
}

}  // namespace

TBitmap Defringe(const TBitmap& icon, TColor matte)
{
    // One entry for each pixel in row order: `at` must advance with every x, skipped pixels
    // included.
    const std::vector<TKeyBlend> blends = FindFringe(icon);
    TBitmap mended = icon;
    for (int y = 0, at = 0; y < icon.Height(); ++y)
        for (int x = 0; x < icon.Width(); ++x, ++at) {
            const TKeyBlend& blend = blends[std::size_t(at)];
            if (!blend.fringe)
                continue;
            if (ClearedByDefringe(blend)) {
                mended.SetPixel(x, y, clFuchsia);
                continue;
            }
            const TRgba pixel {GetRValue(blend.artwork), GetGValue(blend.artwork), GetBValue(blend.artwork),
                               std::uint8_t(std::lround(blend.alpha * 255))};
            mended.SetPixel(x, y, OffKey(CompositeOverMatte(pixel, matte)));
        }
    return mended;
}

TBitmap SnapNearKey(const TBitmap& icon)
{
    const std::vector<std::uint8_t> nearKey = NearKeyPixels(icon, FindFringe(icon));
    TBitmap snapped = icon;
    for (int y = 0, at = 0; y < icon.Height(); ++y)
        for (int x = 0; x < icon.Width(); ++x, ++at)
            if (nearKey[std::size_t(at)])
                snapped.SetPixel(x, y, clFuchsia);
    return snapped;
}

namespace {

// The colour that `pixel` is a blend of with the key at `alpha` (0 to 1), each channel kept in range.
TRgba UnblendFromKey(TColor pixel, double alpha)
{
    // Solves p = t·c + (1 − t)·K for c. At alpha 0.5 a red of 200 gives (200 − 127.5) / 0.5 = 145,
    // while a green of 128 gives 256 and is clamped to 255. Alpha must be above 0, which both
    // callers ensure.
    auto channel = [&](std::uint8_t value, std::uint8_t key) {
        return std::uint8_t(std::clamp(std::lround((value - (1 - alpha) * key) / alpha), 0L, 255L));
    };
    return {channel(GetRValue(pixel), 255), channel(GetGValue(pixel), 0), channel(GetBValue(pixel), 255),
            std::uint8_t(std::lround(alpha * 255))};
}

}  // namespace

TRgbaPicture UnflattenIcon(const TBitmap& icon)
{
    const std::vector<TKeyBlend> blends = FindFringe(icon);
    const std::vector<std::uint8_t> nearKey = NearKeyPixels(icon, blends);
    TRgbaPicture source(icon.Width(), icon.Height());
    for (int y = 0, at = 0; y < icon.Height(); ++y)
        for (int x = 0; x < icon.Width(); ++x, ++at) {
            const TColor pixel = icon.ScanLine(y)[x];
            if (pixel == clFuchsia)
                continue;  // transparent, as made
            if (blends[std::size_t(at)].fringe) {
                // The floor of 1/255 prevents a division by zero and keeps the stored alpha at 1
                // or more.
                source.SetPixel(x, y, UnblendFromKey(pixel, std::max(blends[std::size_t(at)].alpha, 1.0 / 255)));
                continue;
            }
            if (nearKey[std::size_t(at)]) {
                // The least alpha: the largest of the channels' distances from the key's.
                const int least = std::max({255 - GetRValue(pixel), int(GetGValue(pixel)), 255 - GetBValue(pixel)});
                // A smaller alpha would need a channel outside 0 to 255. For (253, 10, 251) the
                // distances are 2, 10 and 4, so alpha is 10/255 and the colour (204, 255, 153).
                source.SetPixel(x, y, UnblendFromKey(pixel, std::max(least, 1) / 255.0));
                continue;
            }
            source.SetPixel(x, y, OpaqueRgba(pixel));
        }
    return source;
}

bool DefringeIcon(TImageList& imageList, int index, TColor matte)
{
    const TBitmap icon = RenderSlotIcon(imageList, index);
    // Mending one ring can bare the next, where a halo filled a gap in thin artwork.
    TBitmap mended = icon;
    for (int pass = 0; pass < kDefringePasses; ++pass) {
        TBitmap next = Defringe(mended, matte);
        if (next == mended)
            break;
        mended = std::move(next);
    }
    // Compared with the icon as first rendered, not with the last pass, so a change made in any
    // pass counts.
    return ReplaceIcon(imageList, index, icon, mended);
}

bool SnapNearKeyIcon(TImageList& imageList, int index)
{
    const TBitmap icon = RenderSlotIcon(imageList, index);
    return ReplaceIcon(imageList, index, icon, SnapNearKey(icon));
}

namespace {

// One pass of `mend` over the source's opaque pixels, as its icon over `settings` shows them.
TRgbaPicture MendOnce(const TRgbaPicture& source, const TArtworkSettings& settings, TSourceMend mend)
{
    // `at` counts the source's pixels but indexes lists made from this icon, so both must have the
    // same size.
    const TBitmap icon = IconFromArtwork(source, settings);
    const std::vector<TKeyBlend> blends = FindFringe(icon);
    const std::vector<std::uint8_t> nearKey = NearKeyPixels(icon, blends);
    const TRgbaPicture recovered = mend == TSourceMend::SnapNearKey ? TRgbaPicture() : UnflattenIcon(icon);
    TRgbaPicture mended = source;
    for (int y = 0, at = 0; y < source.Height(); ++y)
        for (int x = 0; x < source.Width(); ++x, ++at) {
            // Also keeps later passes off a pixel that an earlier one left with alpha below 255.
            if (source.Pixel(x, y).alpha != 255)
                continue;
            switch (mend) {
            case TSourceMend::Defringe:
                if (blends[std::size_t(at)].fringe)
                    mended.SetPixel(x, y, recovered.Pixel(x, y));
                break;
            case TSourceMend::SnapNearKey:
                if (nearKey[std::size_t(at)])
                    mended.SetPixel(x, y, TRgba {});
                break;
            case TSourceMend::RecoverTransparency:
                mended.SetPixel(x, y, recovered.Pixel(x, y));
                break;
            }
        }
    return mended;
}

}  // namespace

TRgbaPicture MendSource(const TRgbaPicture& source, const TArtworkSettings& settings, TSourceMend mend)
{
    // This pass runs for every mend; only Defringe goes on, to kDefringePasses in all, flattening
    // the mended source anew each time.
    TRgbaPicture mended = MendOnce(source, settings, mend);
    // As on the icon: mending one ring can bare the next, where a halo filled a gap in thin artwork.
    for (int pass = 1; mend == TSourceMend::Defringe && pass < kDefringePasses; ++pass) {
        TRgbaPicture next = MendOnce(mended, settings, mend);
        if (next == mended)
            break;
        mended = std::move(next);
    }
    return mended;
}
