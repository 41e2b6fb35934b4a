#pragma once

// Whether an icon can be seen on the toolbar it is for: dark lines on a dark toolbar, or a faint
// white icon on the light one, are there and yet not seen. The rule is docs/doctor.md's
// ("Contrast"): an icon stands out when at least kContrastPixels of its opaque pixels, or all of
// them when it has fewer, differ from the face by kLowContrastDifference or more, as CIE 1976
// colour difference (ΔE*ab) in CIELAB measures it.

#include "bitmap.h"
#include "color.h"
#include "toolbar.h"

#include <cstdint>
#include <string>
#include <vector>

// A colour's CIELAB coordinates (D65 white).
struct TColourLab {
    double lightness = 0;
    double a = 0;
    double b = 0;
};

// The CIE 1976 colour difference of two sRGB colours (D65 white): the distance of their CIELAB
// coordinates, 0 for the same colour and 100 for black against white.
double ColourDifference(TColor a, TColor b);

// One row's worth of pixels: a line across the icon is the least that shows its shape.
constexpr int kContrastPixels = 32;
// Measured on Debian's icon themes (README): of every light theme's icons on the light face the
// lowest reaches 12.8; of Breeze's dark lines on the dark face the highest 3.7.
constexpr double kLowContrastDifference = 8.0;

// The colour difference from `face` that kContrastPixels of the icon's opaque pixels reach (the
// least of them all when it has fewer); 0 for an icon that is all key colour.
double IconContrast(const TBitmap& icon, TColor face);
// Whether the icon holds artwork that does not stand out from `face`.
bool LowContrast(const TBitmap& icon, TColor face);

// LowContrast against one face, icon after icon, as a check of a big strip or the slot tooltips
// ask it: the answer is LowContrast's exactly, but each colour's difference from the face is
// worked out once and kept (an icon holds few colours, a strip's icons many of the same), and an
// icon stops being read once a line of its pixels stands out. Not to be shared between threads.
class TContrastMeter {
public:
    explicit TContrastMeter(TColor face);

    bool LowContrast(const TBitmap& icon);

private:
    // How a colour differs from the face: kDiffers, and kStandsOut when by the threshold or more.
    static constexpr std::uint32_t kDiffers = 1, kStandsOut = 2;
    std::uint32_t Measure(TColor colour);

    TColourLab face_;
    // Colours met, each with its measure in the lowest two bits, by a hash of the colour.
    std::vector<std::uint32_t> known_;
};

// "low contrast against the dark toolbar", as the finding is told.
std::string LowContrastText(TToolbar toolbar);
