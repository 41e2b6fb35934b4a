#include "artwork_options.h"

#include <algorithm>
#include <charconv>

namespace {

int ParseThreshold(const std::string& text)
{
    int value = -1;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || error != std::errc() || stop != end || value < 0 || value > 255)
        throw EUsageError("--threshold wants a number from 0 to 255, not '" + text + "'");
    return value;
}

}  // namespace

TColor ParseColorOption(const std::string& option, const std::string& text)
{
    unsigned value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value, 16);
    if (text.size() != 6 || error != std::errc() || stop != end)
        throw EUsageError(option + " wants a colour as RRGGBB, not '" + text + "'");
    return RGB(std::uint8_t(value >> 16), std::uint8_t(value >> 8), std::uint8_t(value));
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
                options.settings.matte = ParseColorOption("--matte", value);
            else
                options.settings.threshold = ParseThreshold(value);
        } else {
            rest.push_back(argument);
        }
    }
    arguments = std::move(rest);
    return options;
}
