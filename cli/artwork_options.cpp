/*
 * Turns option texts into typed values: each function hands the text to a parser whose empty
 * answer becomes an EUsageError quoting that text.
 */
#include "artwork_options.h"

#include "artwork_settings_text.h"

int ParseThresholdOption(const std::string& text)
{
    const std::optional<int> threshold = ParseThresholdText(text);
    // The optional is tested, not the number in it, so 0 counts as a value.
    if (!threshold)
        throw EUsageError("--threshold wants a number from 0 to 255, not '" + text + "'");
    return *threshold;
}

TColor ParseColorOption(const std::string& option, const std::string& text)
{
    const std::optional<TColor> color = ParseMatteText(text);
    if (!color)
        throw EUsageError(option + " wants a colour as RRGGBB, not '" + text + "'");
    return *color;
}

TToolbar ParseToolbarOption(const std::string& option, const std::string& text)
{
    const std::optional<TToolbar> toolbar = ParseToolbarName(text);
    if (!toolbar)
        throw EUsageError(option + " wants light or dark, not '" + text + "'");
    return *toolbar;
}
