#pragma once

// The skin source file: the slots' RGBA pictures as one PNG strip (skin_source.h), with the
// artwork settings that flattened them in a text chunk, so that a later flatten starts from them.
// A skin with dark artwork has the second row of cells, and the chunk names the slots whose dark
// artwork is their own: a slot whose cell below repeats its light artwork stays without when an
// image editor drops the chunk.

#include "artwork_icon.h"
#include "formats/png_text.h"
#include "rgba_picture.h"
#include "skin_source.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <vector>

// The text chunk's keyword; its text is "matte=RRGGBB threshold=N", and " dark=K,L,…" (slot numbers)
// for a skin with dark artwork.
inline constexpr const char* kSourceSettingsKeyword = "Tovrin artwork settings";

// What a PNG keeps of the settings; a part missing or not understood is not there.
struct TKeptSettings {
    // Whether the PNG has the settings text at all: what marks it as a skin source.
    bool marked = false;
    std::optional<TColor> matte;
    std::optional<int> threshold;
    // The slots with dark artwork of their own.
    std::optional<std::vector<int>> darkSlots;

    // The kept settings, with `defaults` for what is not kept.
    TArtworkSettings Or(const TArtworkSettings& defaults) const
    {
        return {matte.value_or(defaults.matte), threshold.value_or(defaults.threshold)};
    }
};
TKeptSettings KeptSettings(std::span<const TPngText> texts);

struct TSkinSourceFile {
    std::vector<TRgbaPicture> sources;
    // One entry a slot.
    TDarkSources darkSources;
    TKeptSettings kept;
    // 1, or 2 for a picture of two rows (whose slots may all repeat their light artwork below).
    int rows = 1;
};

// Whether a PNG's picture is a skin source, by its size and settings text (SourceRowsOf): what
// tovrin-skin asks of every PNG it is given as artwork or a source.
bool IsSkinSourcePicture(const TRgbaPicture& picture, std::span<const TPngText> texts);
// A PNG's picture as a skin source; raises CutSourceStrip's error for one of another size.
TSkinSourceFile SkinSourceOfPicture(const TRgbaPicture& strip, std::span<const TPngText> texts);

// `darkSources` empty or one entry a slot; without any dark artwork the file has one row.
std::vector<std::uint8_t> EncodeSkinSource(std::span<const TRgbaPicture> sources, const TArtworkSettings& settings,
                                           const TDarkSources& darkSources = {});
// Raises the PNG reader's errors, and CutSourceStrip's for a picture that is no skin source.
TSkinSourceFile DecodeSkinSource(std::span<const std::uint8_t> bytes);
TSkinSourceFile ReadSkinSource(const std::filesystem::path& fileName);
