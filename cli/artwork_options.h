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

// How flatten and compose treat artwork: --matte RRGGBB, --threshold N, --scale.
struct TArtworkOptions {
    TArtworkSettings settings;
    // Without --scale a picture keeps its size, so a wrong size is reported, not hidden.
    bool scale = false;
};

// "RRGGBB" as a colour; anything else is a usage error naming `option`.
TColor ParseColorOption(const std::string& option, const std::string& text);

// Takes `option` and the value after it out of `arguments`, wherever they stand; nothing when
// the option is not there.
std::optional<std::string> TakeValue(std::vector<std::string>& arguments, const std::string& option);

// Takes the artwork options out of `arguments`, wherever they stand, and leaves the rest in order.
TArtworkOptions TakeArtworkOptions(std::vector<std::string>& arguments);
