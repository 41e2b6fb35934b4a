#pragma once

// The artwork settings as text, in the one form the command lines take and skin source files keep:
// a matte as RRGGBB in hexadecimal, a threshold as a number from 0 to 255.

#include "color.h"

#include <optional>
#include <string>
#include <string_view>

std::string MatteText(TColor matte);
std::optional<TColor> ParseMatteText(std::string_view text);
std::optional<int> ParseThresholdText(std::string_view text);
