#include "formats/skin_source_file.h"

#include "artwork_settings_text.h"
#include "formats/png_reader.h"
#include "formats/png_writer.h"
#include "skin_source.h"

#include <sstream>
#include <string>

TKeptSettings KeptSettings(std::span<const TPngText> texts)
{
    TKeptSettings kept;
    for (const TPngText& text : texts) {
        if (text.keyword != kSourceSettingsKeyword)
            continue;
        std::istringstream words(text.text);
        std::string word;
        while (words >> word) {
            const std::string_view view(word);
            if (view.starts_with("matte="))
                kept.matte = ParseMatteText(view.substr(6));
            else if (view.starts_with("threshold="))
                kept.threshold = ParseThresholdText(view.substr(10));
        }
    }
    return kept;
}

std::vector<std::uint8_t> EncodeSkinSource(std::span<const TRgbaPicture> sources, const TArtworkSettings& settings)
{
    const TPngText text {kSourceSettingsKeyword,
                         "matte=" + MatteText(settings.matte) + " threshold=" + std::to_string(settings.threshold)};
    return EncodePng(ComposeSourceStrip(sources), {&text, 1});
}

TSkinSourceFile DecodeSkinSource(std::span<const std::uint8_t> bytes)
{
    std::vector<TPngText> texts;
    const TRgbaPicture strip = DecodePng(bytes, &texts);
    return {CutSourceStrip(strip), KeptSettings(texts)};
}

TSkinSourceFile ReadSkinSource(const std::filesystem::path& fileName)
{
    TFileSource source(fileName);
    std::vector<TPngText> texts;
    const TRgbaPicture strip = ReadPng(source, &texts);
    return {CutSourceStrip(strip), KeptSettings(texts)};
}
