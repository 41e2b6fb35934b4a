#pragma once

#include "bitmap.h"
#include "image_list.h"
#include "skin_strip.h"

#include <cstdlib>

// The slot list composed into a strip, written and read back, must give back the composed picture.
inline void CheckStripSurvivesWriting(const TImageList& slots)
{
    TBitmap strip;
    ComposeStrip(&strip, &slots, clFuchsia);
    TBitmap reread;
    reread.LoadFromMemory(strip.SaveToMemory());
    if (!(reread == strip))
        std::abort();
}
