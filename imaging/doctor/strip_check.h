#pragma once

// What `tovrin-skin check` asks of each icon of a strip, for a big strip as much as a skin: the
// doctor's findings (key_colour_doctor.h) and the contrast against the toolbar's face
// (contrast.h), both in one reading of the icon, the icons shared among the processor's cores.

#include "bitmap.h"
#include "color.h"
#include "doctor/key_colour_doctor.h"

#include <vector>

struct TIconCheck {
    TIconFindings findings;
    bool lowContrast = false;
};

// Each icon of the strip (StripIconCount, CopyStripIcon), in order: what InspectIcon finds in it
// and whether it has LowContrast against `face`. A strip too small for an icon raises "Invalid
// image size".
std::vector<TIconCheck> CheckStripIcons(const TBitmap& strip, TColor face);
