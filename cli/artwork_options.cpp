#include "artwork_options.h"

#include "artwork_settings_text.h"

#include <algorithm>

int ParseThresholdOption(const std::string& text)
{
    const std::optional<int> threshold = ParseThresholdText(text);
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

std::optional<std::string> TakeValue(std::vector<std::string>& arguments, const std::string& option)
{
    const auto found = std::find(arguments.begin(), arguments.end(), option);
    if (found == arguments.end())
        return std::nullopt;
    if (found + 1 == arguments.end())
        throw EUsageError(option + " wants a value");
    std::string value = *(found + 1);
    arguments.erase(found, found + 2);
    return value;
}

TArtworkOptions TakeArtworkOptions(std::vector<std::string>& arguments)
{
    TArtworkOptions options;
    std::vector<std::string> rest;
    for (std::size_t at = 0; at < arguments.size(); ++at) {
        const std::string& argument = arguments[at];
        if (argument == "--scale") {
            options.scale = true;
        } else if (argument == "--matte" || argument == "--threshold") {
            if (at + 1 >= arguments.size())
                throw EUsageError(argument + " wants a value");
            const std::string& value = arguments[++at];
            if (argument == "--matte")
                options.matte = ParseColorOption("--matte", value);
            else
                options.threshold = ParseThresholdOption(value);
        } else {
            rest.push_back(argument);
        }
    }
    arguments = std::move(rest);
    return options;
}
