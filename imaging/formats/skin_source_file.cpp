/*
 * Converts between a skin's slot pictures and one PNG whose text chunk carries the artwork
 * settings. Encoding writes one row of cells, or two with a list of the slots that have dark
 * artwork of their own. Decoding reads the picture and its texts together and passes both to
 * SkinSourceOfPicture, which cuts the cells and uses the kept list to tell a slot's own dark
 * artwork from a repeated light cell.
 */
#include "formats/skin_source_file.h"

#include "artwork_settings_text.h"
#include "formats/png_reader.h"
#include "formats/png_writer.h"
#include "skin_source.h"
#include "skin_strip.h"

#include <algorithm>
#include <charconv>
#include <sstream>
#include <string>

namespace {

// One bad item drops the whole list: "3,7" gives 3 and 7, but "3,,7", "3x" and a number outside
// the slots give nothing. Empty text gives an empty list, which is not the same as none: it says
// that no slot has dark artwork of its own.
std::optional<std::vector<int>> ParseSlotList(std::string_view text)
{
    std::vector<int> slots;
    while (!text.empty()) {
        const std::string_view item = text.substr(0, text.find(','));
        int slot = -1;
        const char* end = item.data() + item.size();
        const auto [stop, error] = std::from_chars(item.data(), end, slot);
        if (item.empty() || error != std::errc() || stop != end || slot < 0 || slot >= kSlotCount)
            return std::nullopt;
        slots.push_back(slot);
        // The last item has no comma after it, so the step is capped at what is left.
        text.remove_prefix(std::min(text.size(), item.size() + 1));
    }
    return slots;
}

std::string SlotListText(const TDarkSources& darkSources)
{
    std::string text;
    for (std::size_t slot = 0; slot < darkSources.size(); ++slot)
        if (darkSources[slot]) {
            if (!text.empty())
                text += ',';
            text += std::to_string(slot);
        }
    return text;
}

}  // namespace

TSkinSourceFile SkinSourceOfPicture(const TRgbaPicture& strip, std::span<const TPngText> texts)
{
    TSkinSourceFile file {{}, {}, KeptSettings(texts)};
    TSourceRows rows = CutSourceRows(strip);
    file.rows = rows.dark.empty() ? 1 : 2;
    file.sources = std::move(rows.light);
    // A picture of one row still gets an entry for each slot, all left empty.
    file.darkSources.resize(file.sources.size());
    for (std::size_t slot = 0; slot < rows.dark.size(); ++slot) {
        // A kept list decides alone, even for a dark cell equal to the light one; without it, a
        // cell counts as the slot's own only if its pixels differ.
        const bool own = file.kept.darkSlots ? std::find(file.kept.darkSlots->begin(), file.kept.darkSlots->end(),
                                                         int(slot)) != file.kept.darkSlots->end()
                                             : rows.dark[slot] != file.sources[slot];
        if (own)
            file.darkSources[slot] = std::move(rows.dark[slot]);
    }
    return file;
}

bool IsSkinSourcePicture(const TRgbaPicture& picture, std::span<const TPngText> texts)
{
    return SourceRowsOf(picture.Width(), picture.Height(), KeptSettings(texts).marked) != 0;
}

TKeptSettings KeptSettings(std::span<const TPngText> texts)
{
    TKeptSettings kept;
    for (const TPngText& text : texts) {
        if (text.keyword != kSourceSettingsKeyword)
            continue;
        // Set before the words are parsed, so a chunk with no readable setting still marks the
        // picture.
        kept.marked = true;
        std::istringstream words(text.text);
        std::string word;
        // Words with other prefixes are skipped; where a setting is repeated, the last one counts,
        // even if it cannot be parsed.
        while (words >> word) {
            const std::string_view view(word);
            if (view.starts_with("matte="))
                kept.matte = ParseMatteText(view.substr(6));
            else if (view.starts_with("threshold="))
                kept.threshold = ParseThresholdText(view.substr(10));
            else if (view.starts_with("dark="))
                kept.darkSlots = ParseSlotList(view.substr(5));
        }
    }
    return kept;
}

std::vector<std::uint8_t> EncodeSkinSource(std::span<const TRgbaPicture> sources, const TArtworkSettings& settings,
                                           const TDarkSources& darkSources)
{
    TPngText text {kSourceSettingsKeyword,
                   "matte=" + MatteText(settings.matte) + " threshold=" + std::to_string(settings.threshold)};
    const std::string darkSlots = SlotListText(darkSources);
    // No listed slot means one row and no "dark=" word, so the reader gets no list at all, not an
    // empty one.
    if (darkSlots.empty())
        return EncodePng(ComposeSourceStrip(sources), {&text, 1});
    text.text += " dark=" + darkSlots;
    return EncodePng(ComposeSourceRows(sources, ToolbarArtwork(sources, darkSources, TToolbar::Dark)), {&text, 1});
}

TSkinSourceFile DecodeSkinSource(std::span<const std::uint8_t> bytes)
{
    // The settings exist only in the text chunks, so they are collected in the same pass that
    // decodes the pixels.
    std::vector<TPngText> texts;
    const TRgbaPicture strip = DecodePng(bytes, &texts);
    return SkinSourceOfPicture(strip, texts);
}

TSkinSourceFile ReadSkinSource(const std::filesystem::path& fileName)
{
    TFileSource source(fileName);
    std::vector<TPngText> texts;
    const TRgbaPicture strip = ReadPng(source, &texts);
    return SkinSourceOfPicture(strip, texts);
}
