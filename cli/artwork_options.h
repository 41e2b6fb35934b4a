#pragma once

#include "artwork_icon.h"
#include "color.h"

#include "command_line.h"
#include "toolbar.h"

#include <optional>
#include <string>
#include <vector>

// How flatten and compose treat artwork: --matte RRGGBB, --threshold N, --scale, --source FILE.
struct TArtworkOptions {
    // What was given; a skin source's kept settings, else the defaults, stand for the rest.
    std::optional<TColor> matte;
    std::optional<int> threshold;
    // Without --scale a picture keeps its size, so a wrong size is reported, not hidden.
    bool scale = false;
    // The toolbar a skin source is flattened for: its artwork for it, and its face as the matte.
    TToolbar toolbar = TToolbar::Light;

    TArtworkSettings Settings(const TArtworkSettings& defaults = {}) const
    {
        return {matte.value_or(defaults.matte), threshold.value_or(defaults.threshold)};
    }
};

// "light" or "dark"; anything else is a usage error naming `option`.
TToolbar ParseToolbarOption(const std::string& option, const std::string& text);

// "RRGGBB" as a colour; anything else is a usage error naming `option`.
TColor ParseColorOption(const std::string& option, const std::string& text);
// 0 to 255; anything else is a usage error.
int ParseThresholdOption(const std::string& text);
