/*
 * Writes a matte as hex digits and reads mattes and thresholds back, refusing text that does not
 * parse to its end.
 */
#include "artwork_settings_text.h"

#include <charconv>

std::string MatteText(TColor matte)
{
    static const char kDigits[] = "0123456789ABCDEF";
    std::string text;
    for (const std::uint8_t channel : {GetRValue(matte), GetGValue(matte), GetBValue(matte)}) {
        // High digit first, so a channel below 16 keeps its leading zero: 10 gives 0A.
        text += kDigits[channel >> 4];
        text += kDigits[channel & 15];
    }
    return text;
}

std::optional<TColor> ParseMatteText(std::string_view text)
{
    unsigned value = 0;
    const char* end = text.data() + text.size();
    // from_chars takes no sign or prefix, so six characters that parse are six hex digits.
    const auto [stop, error] = std::from_chars(text.data(), end, value, 16);
    if (text.size() != 6 || error != std::errc() || stop != end)
        return std::nullopt;
    // Red is the text's top byte but TColor's low one: FF8000 becomes RGB(255, 128, 0).
    return RGB(std::uint8_t(value >> 16), std::uint8_t(value >> 8), std::uint8_t(value));
}

std::optional<int> ParseThresholdText(std::string_view text)
{
    int value = -1;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    // A minus sign parses here, so the range check refuses -1; leading zeros pass, 007 giving 7.
    if (text.empty() || error != std::errc() || stop != end || value < 0 || value > 255)
        return std::nullopt;
    return value;
}
