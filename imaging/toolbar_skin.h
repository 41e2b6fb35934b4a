#pragma once

// The skin as each toolbar shows it. On the light toolbar it is the slot list itself; on the dark
// one each slot's dark artwork (its source where it has none) by the artwork rule over the dark
// face, with the skin's threshold, so that the window, Save Dark Skin and --save-dark agree.

#include "artwork_icon.h"
#include "image_list.h"
#include "skin.h"
#include "toolbar.h"

// The settings the dark skin is flattened with: the dark face, and the skin's threshold.
TArtworkSettings DarkToolbarSettings(const TArtworkSettings& settings);

// Every slot's icon for `toolbar`, as a slot list of the same size as the skin's.
TImageList ToolbarIcons(const TSkin& skin, TToolbar toolbar, const TArtworkSettings& settings);
