#pragma once

// Fringe: the pixels of a key-colour icon that are blends of the key colour K with the artwork,
// as anti-aliasing, shadows and glows flattened onto the key colour leave them. An icon here is a
// picture of the key colour where it is transparent, as a slot renders. The rule, with the
// thresholds below, is written out in docs/doctor.md ("Fringe"); it is read carefully for every
// icon, and by the halo reading for an icon that was flattened onto the key colour.

#include "bitmap.h"
#include "color.h"

#include <vector>

constexpr int kFringeSearchRadius = 2;
constexpr double kFringeLineTolerance = 24.0;
constexpr double kFringeLineSlope = 0.35;
constexpr double kFringeMinContrast = 64.0;
constexpr double kFringeShadeRatio = 0.5;
constexpr int kFringeShadowDarkness = 16;
constexpr double kFringeSameColour = 12.0;
constexpr double kFringeUnchanged = 2.9;
constexpr double kFringeRingingShare = 0.9;
constexpr double kFringeGreyness = 24.0;
constexpr double kFringeShadeKeyShare = 0.1;
constexpr double kFringeShadeTolerance = 12.0;

struct TFringeReading {
    double maximumShare;
    double mostlyKeyAlpha;
    double greyAlpha;
    double shadowAlpha;
};
constexpr TFringeReading kCarefulReading {0.75, 0.25, 0.25, 0.8};
constexpr TFringeReading kHaloReading {0.98, 0.5, 0.9, 0.9};
constexpr double kHaloOutlineShare = 0.1;
constexpr double kHaloGreySeedAlpha = 0.75;

// What a fringe pixel is a blend of, as defined above: `artwork` over the key colour at `alpha`,
// 0 to 1.
struct TKeyBlend {
    bool fringe = false;
    TColor artwork = 0;
    double alpha = 1;
};

// A fringe pixel holding less than this share of its artwork is mended to transparent: it is
// mostly key colour.
constexpr double kDefringeClearAlpha = 0.5;
inline bool ClearedByDefringe(const TKeyBlend& blend)
{
    return blend.fringe && blend.alpha < kDefringeClearAlpha;
}

// For every pixel of `icon`, in row order: whether it is fringe, and the blend it is if so.
std::vector<TKeyBlend> FindFringe(const TBitmap& icon);
