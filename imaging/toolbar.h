#pragma once

#include "color.h"

#include <optional>
#include <string_view>

// The two toolbars a skin is made for: the archiver's own light one and a dark one. Each slot may
// carry artwork of its own for the dark toolbar; the light artwork stands in where it has none.
enum class TToolbar { Light, Dark };

constexpr TColor ToolbarFace(TToolbar toolbar)
{
    return toolbar == TToolbar::Dark ? kDarkToolbarFace : clBtnFace;
}

// "light" or "dark", as the command lines name them.
constexpr std::string_view ToolbarName(TToolbar toolbar)
{
    return toolbar == TToolbar::Dark ? "dark" : "light";
}

constexpr std::optional<TToolbar> ParseToolbarName(std::string_view name)
{
    if (name == "light")
        return TToolbar::Light;
    if (name == "dark")
        return TToolbar::Dark;
    return std::nullopt;
}
