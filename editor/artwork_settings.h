#pragma once

#include "color.h"
#include "matte.h"

// How artwork is flattened for this run of the program; nothing keeps it between runs.
struct TArtworkSettings {
    TColor matte = kDefaultMatte;
    int threshold = kDefaultAlphaThreshold;
};
