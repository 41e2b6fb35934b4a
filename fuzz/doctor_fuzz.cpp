// The key-colour doctor on any 32 x 32 icon: its findings lie inside the icon, Defringe changes
// fringe pixels only and Snap near-key pixels only; Unflatten makes the key colour transparent,
// keeps every pixel it finds nothing in opaque as it is, and leaves found ones partly transparent.
#include "doctor/key_colour_doctor.h"
#include "skin_strip.h"

#include <cstdint>
#include <cstdlib>

namespace {

// Two bytes a pixel: what it is, and how much. Plain random colours would almost never be a blend
// with the key colour, so most pixels are made to be near one.
TColor PixelFrom(std::uint8_t kind, std::uint8_t amount)
{
    const TColor artwork = RGB(std::uint8_t(amount * 3), std::uint8_t(200 - amount / 2), std::uint8_t(amount));
    auto blend = [&](double share) {
        auto channel = [&](int a, int k) { return std::uint8_t(share * a + (1 - share) * k + 0.5); };
        return RGB(channel(GetRValue(artwork), 255), channel(GetGValue(artwork), 0), channel(GetBValue(artwork), 255));
    };
    switch (kind % 5) {
    case 0:
        return clFuchsia;
    case 1:
        return RGB(0, 120, 200);
    case 2:
        return blend(amount / 255.0);
    case 3:
        return RGB(std::uint8_t(255 - amount % 30), std::uint8_t(amount % 30), std::uint8_t(255 - amount % 25));
    default:
        return RGB(amount, std::uint8_t(amount * 5), std::uint8_t(amount * 11));
    }
}

bool Inside(const TPixel& pixel)
{
    return pixel.x >= 0 && pixel.y >= 0 && pixel.x < kIconSize && pixel.y < kIconSize;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    TBitmap icon;
    icon.SetSize(kIconSize, kIconSize);
    for (int at = 0; at < kIconSize * kIconSize; ++at) {
        const std::size_t byte = std::size_t(at) * 2;
        icon.SetPixel(at % kIconSize, at / kIconSize,
                      byte + 1 < size ? PixelFrom(data[byte], data[byte + 1]) : clFuchsia);
    }
    const TIconFindings findings = InspectIcon(icon);
    std::vector<bool> fringe(kIconSize * kIconSize), nearKey(kIconSize * kIconSize);
    for (const TPixel& pixel : findings.fringe) {
        if (!Inside(pixel) || icon.Pixel(pixel.x, pixel.y) == clFuchsia)
            std::abort();
        fringe[std::size_t(pixel.y * kIconSize + pixel.x)] = true;
    }
    for (const TPixel& pixel : findings.nearKey) {
        if (!Inside(pixel) || icon.Pixel(pixel.x, pixel.y) == clFuchsia ||
            fringe[std::size_t(pixel.y * kIconSize + pixel.x)])
            std::abort();
        nearKey[std::size_t(pixel.y * kIconSize + pixel.x)] = true;
    }
    for (const auto& hole : findings.holes)
        for (const TPixel& pixel : hole)
            if (!Inside(pixel) || icon.Pixel(pixel.x, pixel.y) != clFuchsia || pixel.x == 0 || pixel.y == 0 ||
                pixel.x == kIconSize - 1 || pixel.y == kIconSize - 1)
                std::abort();

    const TBitmap mended = Defringe(icon, RGB(240, 240, 240));
    const TBitmap snapped = SnapNearKey(icon);
    const TRgbaPicture source = UnflattenIcon(icon);
    for (int y = 0; y < kIconSize; ++y)
        for (int x = 0; x < kIconSize; ++x) {
            const std::size_t at = std::size_t(y * kIconSize + x);
            if (!fringe[at] && mended.Pixel(x, y) != icon.Pixel(x, y))
                std::abort();
            if (nearKey[at] ? snapped.Pixel(x, y) != clFuchsia : snapped.Pixel(x, y) != icon.Pixel(x, y))
                std::abort();
            const TRgba recovered = source.Pixel(x, y);
            if (icon.Pixel(x, y) == clFuchsia   ? recovered.alpha != 0
                    : fringe[at] || nearKey[at] ? recovered.alpha == 255
                                                : recovered != OpaqueRgba(icon.Pixel(x, y)))
                std::abort();
        }
    return 0;
}
