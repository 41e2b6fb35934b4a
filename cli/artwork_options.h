#pragma once

#include "artwork_icon.h"
#include "color.h"

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

// A call that cannot be run: its message goes before the usage, with exit status 2.
class EUsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// How flatten and compose treat artwork: --matte RRGGBB, --threshold N, --scale, --source FILE.
struct TArtworkOptions {
    // What was given; a skin source's kept settings, else the defaults, stand for the rest.
    std::optional<TColor> matte;
    std::optional<int> threshold;
    // Without --scale a picture keeps its size, so a wrong size is reported, not hidden.
    bool scale = false;

    TArtworkSettings Settings(const TArtworkSettings& defaults = {}) const
    {
        return {matte.value_or(defaults.matte), threshold.value_or(defaults.threshold)};
    }
};

// "RRGGBB" as a colour; anything else is a usage error naming `option`.
TColor ParseColorOption(const std::string& option, const std::string& text);
// 0 to 255; anything else is a usage error.
int ParseThresholdOption(const std::string& text);

// Takes `option` and the value after it out of `arguments`, wherever they stand; nothing when
// the option is not there.
std::optional<std::string> TakeValue(std::vector<std::string>& arguments, const std::string& option);

// Takes the artwork options out of `arguments`, wherever they stand, and leaves the rest in order.
TArtworkOptions TakeArtworkOptions(std::vector<std::string>& arguments);
