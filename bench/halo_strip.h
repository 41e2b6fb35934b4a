#pragma once

#include "bitmap.h"

// A strip of `icons` icons of 32 x 32 with anti-aliased rims blended against the key, as exported
// artwork often is: about half of each cell is key colour, in the shapes icons have. The colours
// go round every 18 icons, a skin's worth.
TBitmap HaloStrip(int icons = 18);
