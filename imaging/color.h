#pragma once

#include <cstdint>

// A colour as $00BBGGRR: red in the low byte, as the skin files' readers expect.
using TColor = std::uint32_t;

constexpr TColor RGB(std::uint8_t red, std::uint8_t green, std::uint8_t blue)
{
    return TColor(red) | (TColor(green) << 8) | (TColor(blue) << 16);
}

constexpr std::uint8_t GetRValue(TColor color)
{
    return std::uint8_t(color);
}
constexpr std::uint8_t GetGValue(TColor color)
{
    return std::uint8_t(color >> 8);
}
constexpr std::uint8_t GetBValue(TColor color)
{
    return std::uint8_t(color >> 16);
}

constexpr TColor clBlack = RGB(0, 0, 0);
constexpr TColor clWhite = RGB(255, 255, 255);
// The key colour: a pixel of exactly this colour is transparent in every skin and icon file.
constexpr TColor clFuchsia = RGB(255, 0, 255);
constexpr TColor clBlue = RGB(0, 0, 255);
// The archiver's button face: its toolbar, where a skin is seen, is drawn on it. Artwork is
// matted on it and the preview's light background is it.
constexpr TColor clBtnFace = RGB(240, 240, 240);
// The face of a dark toolbar: what a skin for a dark theme is matted on and previewed on.
constexpr TColor kDarkToolbarFace = RGB(32, 32, 32);
constexpr TColor clWindowText = RGB(0, 0, 0);
