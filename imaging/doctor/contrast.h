#pragma once

// Whether an icon can be seen on the toolbar it is for: dark lines on a dark toolbar, or a faint
// white icon on the light one, are there and yet not seen. The rule is docs/doctor.md's
// ("Contrast"): an icon stands out when at least kContrastPixels of its opaque pixels, or all of
// them when it has fewer, reach kLowContrastRatio against the face by the WCAG 2 contrast ratio.

#include "bitmap.h"
#include "color.h"
#include "toolbar.h"

#include <string>

// WCAG 2's relative luminance of an sRGB colour, 0 (black) to 1 (white).
double RelativeLuminance(TColor colour);
// (lighter + 0.05) / (darker + 0.05) of the two luminances: 1 for the same, 21 for black on white.
double ContrastRatio(TColor a, TColor b);

// One row's worth of pixels: a line across the icon is the least that shows its shape.
constexpr int kContrastPixels = 32;
// Measured on Debian's icon themes (README): the lowest of every light theme's icons on the light
// face is 1.41, the highest of Breeze's dark lines on the dark face 1.07.
constexpr double kLowContrastRatio = 1.25;

// The contrast ratio that kContrastPixels of the icon's opaque pixels reach against `face` (the
// lowest of them all when it has fewer); 0 for an icon that is all key colour.
double IconContrast(const TBitmap& icon, TColor face);
// Whether the icon holds artwork that does not stand out from `face`.
bool LowContrast(const TBitmap& icon, TColor face);
// "low contrast against the dark toolbar", as the finding is told.
std::string LowContrastText(TToolbar toolbar);
